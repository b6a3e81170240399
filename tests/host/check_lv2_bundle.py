#!/usr/bin/env python3
"""Checks the built LV2 bundle's files as validators and lilv hosts read them.

    check_lv2_bundle.py validate BUNDLE   sord_validate against the LV2 schemas finds no error
                                          beyond the schemas' own
    check_lv2_bundle.py presets BUNDLE    lilv lists the 29 sounds as the plug-in's presets, each
                                          loading its factory program, in its section's bank
"""

import glob
import os
import re
import subprocess
import sys

PLUGIN = 'urn:veldmark:morvane2'

# The factory program list, in program order; the dashed entries only divide it into sections.
PROGRAMS = [
    'Make A Move', '-------- BASICS --------', 'Simple Low-Pass', 'Sidechain 1', 'Sidechain 2',
    'Left To Right', 'Filter Ramp Up', 'Fitler Ramp Down', 'Tremolo', '-------- ADVANCED ------',
    'Q And A 1', 'Q And A 2', 'The Pendular', 'Filter Left Right', 'Bottom And Highs 1',
    'Bottom And Highs 2', 'Small Pieces', 'Gated LP', 'Filter Steps', 'Shakers', 'Slow Move', 'Acid',
    'Bandstop', '-------- WEIRD --------', 'Ambient Gate', 'Random Peaks', "Stop'n'Go", 'Deconstruct',
    'Resonance 1', 'Resonance2', 'Skyline', 'Init']


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def schema_files():
    listing = run(['dpkg', '-L', 'lv2-dev']).stdout.splitlines()
    return [path for path in listing
            if re.search(r'/lv2/[^/]*\.lv2/[^/]*\.ttl$', path) and '/eg-' not in path]


def error_count(files):
    output = run(['sord_validate'] + files)
    found = re.search(r'Found (\d+) errors', output.stdout + output.stderr)
    if found is None:
        sys.exit(f'sord_validate gave no summary:\n{output.stdout}{output.stderr}')
    return int(found[1]), output.stdout + output.stderr


def validate(bundle):
    schemas = schema_files()
    if not schemas:
        sys.exit('no LV2 schema files: is lv2-dev installed?')
    baseline, _ = error_count(schemas)
    with_bundle, report = error_count(schemas + sorted(glob.glob(os.path.join(bundle, '*.ttl'))))
    if with_bundle != baseline:
        sys.exit(f'{with_bundle - baseline} errors due to the bundle:\n{report}')
    print(f'no errors due to the bundle ({baseline} from the schemas alone)')


def triples(path):
    """The file's triples as (subject, predicate, object) strings, as sordi writes N-Triples."""
    output = run(['sordi', '-o', 'ntriples', os.path.abspath(path)], check=True).stdout
    term = r'(<[^>]*>|_:\S+|"(?:[^"\\]|\\.)*"(?:\^\^<[^>]*>|@\S+)?)'
    pattern = re.compile(rf'^{term} {term} {term} \.$')
    result = []
    for line in output.splitlines():
        match = pattern.match(line)
        if match is None:
            sys.exit(f'cannot read this line of sordi output: {line}')
        result.append(match.groups())
    return result


def presets(bundle):
    failures = []
    expected = {name for name in PROGRAMS if not name.startswith('--')}

    # What a lilv host lists.
    info = run(['lv2info', PLUGIN], env=dict(os.environ, LV2_PATH=os.path.dirname(os.path.abspath(bundle))))
    listed = re.search(r'\n\tPresets: *\n((?:\t +\S.*\n)*)', info.stdout)
    names = [line.strip() for line in listed[1].splitlines()] if listed else []
    if sorted(names) != sorted(expected):
        failures.append(f'lv2info lists {len(names)} presets; missing {sorted(expected - set(names))}, '
                        f'unexpected {sorted(set(names) - expected)}')

    # What each preset holds: the program it loads, the plug-in it applies to and its section.
    graph = triples(os.path.join(bundle, 'manifest.ttl'))
    def objects(subject, predicate):
        return [o for s, p, o in graph if s == subject and p == predicate]
    rdf_type = '<http://www.w3.org/1999/02/22-rdf-syntax-ns#type>'
    label = '<http://www.w3.org/2000/01/rdf-schema#label>'
    found = [s for s, p, o in graph if p == rdf_type and o == '<http://lv2plug.in/ns/ext/presets#Preset>']
    if len(found) != len(expected):
        failures.append(f'manifest.ttl has {len(found)} presets')

    section = None
    for program, name in enumerate(PROGRAMS):
        if name.startswith('--'):
            section = name.strip('- ').capitalize()
            continue
        uri = f'<{PLUGIN}:preset{program + 1}>'
        state = objects(uri, '<http://lv2plug.in/ns/ext/state#state>')
        loads = objects(state[0], f'<{PLUGIN}:Program>') if len(state) == 1 else []
        bank = objects(uri, '<http://lv2plug.in/ns/ext/presets#bank>')
        bank_label = [objects(b, label) for b in bank]
        checks = [
            (uri in found, 'is not a preset'),
            (objects(uri, label) == [f'"{name}"'], f'is labelled {objects(uri, label)}, not "{name}"'),
            (objects(uri, '<http://lv2plug.in/ns/lv2core#appliesTo>') == [f'<{PLUGIN}>'], 'does not apply to the plug-in'),
            (loads == [f'"{program}"^^<http://www.w3.org/2001/XMLSchema#int>'], f'loads {loads}, not program {program}'),
            (bank_label == ([[f'"{section}"']] if section else []), f'is in the banks {bank_label}, not in {section}'),
        ]
        failures += [f'{uri} {what}' for ok, what in checks if not ok]

    if failures:
        sys.exit('\n'.join(failures))
    print(f'{len(expected)} presets, each loading its program')


if __name__ == '__main__':
    if len(sys.argv) != 3 or sys.argv[1] not in ('validate', 'presets'):
        sys.exit(__doc__)
    {'validate': validate, 'presets': presets}[sys.argv[1]](sys.argv[2])
