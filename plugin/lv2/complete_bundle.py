#!/usr/bin/env python3
"""Completes the LV2 bundle's Turtle files after JUCE's helper has written them.

Usage: complete_bundle.py BUNDLE_DIRECTORY

JUCE's helper writes manifest.ttl, dsp.ttl and ui.ttl from the running processor (parameter names
and defaults, program names), which keeps one source for all of it; this step corrects what the
helper gets wrong for this product and leaves everything else as written:

- The atom ports' rsz:minimumSize: the helper counts only non-legacy parameters, which this
  product has none of, and declares 8192 bytes; hosts allocate what is declared, so a host or the
  plug-in could pass only about 113 parameter changes per block.
- The program list's separators ("-------- BASICS --------" ...) are not sounds; they leave the
  preset list and become pset:Bank entries for the presets that follow them.
- The program state property the presets use is declared, the plug-in is typed doap:Project (its
  doap:maintainer and doap:release need it), the maintainer's e-mail and home page are made real
  IRIs (the helper writes "<>", which resolves to the file itself), and ui.ttl stops listing a
  feature as extension data and extension data as a feature.

Every URI the helper wrote stays as it was: saved sessions refer to the plug-in, its UI, its
parameters, its presets and the program property by them.

The files must have the exact shape JUCE 7.0.5's helper writes; anything else stops the build with
a message saying what was not found, rather than shipping a half-corrected bundle. The step runs
on the helper's fresh output only (a second run over corrected files stops the build too).
"""

import math
import re
import sys
from pathlib import Path

# --- Message room ---------------------------------------------------------------------------------
# Sizes in bytes, as the LV2 atom layout puts them in a sequence (every atom body padded to 8):
#   event header (frame time)                                          8
#   atom header of the object (size, type)                             8
#   object body header (id, otype)                                     8
#   patch:property: key + context 8, URID atom header 8, body 4 -> 8  24
#   patch:value:    key + context 8, Float atom header 8, body 4 -> 8 24
# = 72 bytes for a patch:Set as JUCE writes it in both directions (its plug-in wrapper's output
# and its host's input; LV2's own atom forge gives the same 72 for these two properties). The patch
# extension lets a host also name the plug-in as patch:subject (one more URID property, 24: 96 in
# all, as the forge measures it), which JUCE's wrapper accepts; each message is budgeted at 96.
PATCH_SET_BYTES = 72 + 24
# The sequence's own header: atom header 8 + body (unit, pad) 8.
SEQUENCE_HEADER_BYTES = 16
# A time:Position: event, atom and object headers 24 + 24 per property. JUCE's host writes at most
# 8 properties (216 bytes); jalv writes 7, and 512 leaves room for 20.
TIME_POSITION_BYTES = 512
# Rounded up to whole kilobytes. For this product's 1284 parameters: 16 + 512 + 1284 x 96 = 123792,
# declared as 123904 bytes for each of the two atom ports (JUCE declares 8192: 113 messages).
ROUNDING = 1024


def message_room(parameter_count):
    needed = SEQUENCE_HEADER_BYTES + TIME_POSITION_BYTES + parameter_count * PATCH_SET_BYTES
    return int(math.ceil(needed / ROUNDING) * ROUNDING)


# --- Shape checks ---------------------------------------------------------------------------------
class ShapeError(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise ShapeError(what)


def replace_once(text, pattern, replacement, what, flags=0):
    result, count = re.subn(pattern, replacement, text, count=0, flags=flags)
    expect(count == 1, f"{what}: expected once, found {count} times")
    return result


# --- manifest.ttl -----------------------------------------------------------------------------------
PRESET = re.compile(
    r'<(?P<uri>[^>\s]+)>\n'
    r'\ta pset:Preset ;\n'
    r'\tlv2:appliesTo <(?P<plugin>[^>\s]+)> ;\n'
    r'\trdfs:label "(?P<label>[^"\\\n]*)" ;\n'
    r'\tstate:state \[ <(?P<property>[^>\s]+)> "(?P<program>\d+)"\^\^xsd:int ; \] \.\n'
    r'\n')

# A program whose name is a run of dashes around a word only divides the list into sections.
SEPARATOR = re.compile(r'^-{3,}\s*(?P<section>\S.*?)\s*-{3,}$')


def turtle_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def complete_manifest(text, plugin_uri):
    first = text.find('\n<' + plugin_uri + ':preset')
    expect(first >= 0, "manifest.ttl: no preset after the plug-in and UI entries")
    head, rest = text[:first + 1], text[first + 1:]
    expect('@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .' in head
           and '@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .' in head,
           "manifest.ttl: the prefixes pset: and xsd: are not where the helper writes them")

    presets = []
    position = 0
    while position < len(rest):
        match = PRESET.match(rest, position)
        expect(match is not None,
               f"manifest.ttl: unexpected text where a preset should be: {rest[position:position + 80]!r}")
        presets.append(match)
        position = match.end()

    program_property = plugin_uri + ':Program'
    for index, preset in enumerate(presets):
        expect(preset['uri'] == f'{plugin_uri}:preset{index + 1}',
               f"manifest.ttl: preset {index + 1} has the URI {preset['uri']}")
        expect(preset['plugin'] == plugin_uri and preset['property'] == program_property
               and int(preset['program']) == index,
               f"manifest.ttl: preset {preset['uri']} does not load program {index} of {plugin_uri}")

    sections = []
    entries = []
    section = None
    for preset in presets:
        separator = SEPARATOR.match(preset['label'])
        if separator:
            name = separator['section'].capitalize()
            section = (f'{plugin_uri}:bank-{name.lower()}', name)
            sections.append(section)
            continue
        entries.append((preset, section))
    expect(sections, "manifest.ttl: no section separator among the programs")
    expect(len({uri for uri, _ in sections}) == len(sections), "manifest.ttl: two sections with one name")

    out = head.rstrip('\n').replace(
        '@prefix pset:', '@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n@prefix pset:', 1)
    out += '\n\n'
    out += (f'# What a preset holds: the index of the factory program it loads, in the plug-in\'s\n'
            f'# program list.\n'
            f'<{program_property}>\n'
            f'\ta rdf:Property ;\n'
            f'\trdfs:label "Program" ;\n'
            f'\trdfs:comment "Index of the factory program a preset loads." ;\n'
            f'\trdfs:range xsd:int .\n\n')
    for uri, name in sections:
        out += f'<{uri}>\n\ta pset:Bank ;\n\trdfs:label {turtle_string(name)} .\n\n'
    for preset, section in entries:
        out += (f"<{preset['uri']}>\n"
                f"\ta pset:Preset ;\n"
                f"\tlv2:appliesTo <{plugin_uri}> ;\n"
                f"\trdfs:label {turtle_string(preset['label'])} ;\n")
        if section is not None:
            out += f"\tpset:bank <{section[0]}> ;\n"
        out += f"\tstate:state [ <{program_property}> \"{preset['program']}\"^^xsd:int ; ] .\n\n"
    return out


# --- dsp.ttl ----------------------------------------------------------------------------------------
MAINTAINER = re.compile(
    r'\tdoap:maintainer \[\n'
    r'\t\ta foaf:Person ;\n'
    r'\t\tfoaf:name "(?P<name>[^"\\\n]*)" ;\n'
    r'\t\tfoaf:homepage <(?P<homepage>[^>\s]*)> ;\n'
    r'\t\tfoaf:mbox <(?P<mbox>[^>\s]*)> ;\n'
    r'\t\] ;\n')


def complete_dsp(text, plugin_uri):
    block_start = text.find('\n<' + plugin_uri + '>\n')
    expect(block_start >= 0, "dsp.ttl: no description of the plug-in")
    head, block = text[:block_start + 1], text[block_start + 1:]

    parameters = re.findall(r'^plug:p\d+\n\ta lv2:Parameter ;$', head, flags=re.MULTILINE)
    writable = re.search(r'\tpatch:writable((?:\s*plug:p\d+(?: ,)?)+) ;\n', block)
    expect(writable is not None, "dsp.ttl: no patch:writable list of parameters")
    writable_count = len(re.findall(r'plug:p\d+', writable[1]))
    expect(writable_count == len(parameters) and writable_count > 0,
           f"dsp.ttl: {writable_count} writable parameters, {len(parameters)} described")

    block = replace_once(block, r'\n\ta lv2:Plugin ;\n', '\n\ta lv2:Plugin , doap:Project ;\n',
                         "dsp.ttl: the plug-in's type 'a lv2:Plugin ;'")

    maintainer = MAINTAINER.search(block)
    expect(maintainer is not None, "dsp.ttl: the doap:maintainer block")
    homepage = maintainer['homepage']
    expect(re.match(r'^https?://[^/]+/', homepage) is not None,
           f"dsp.ttl: the maintainer's home page is {homepage!r}; set COMPANY_WEBSITE in juce_add_plugin")
    lines = ['\tdoap:maintainer [', '\t\ta foaf:Person ;',
             f"\t\tfoaf:name \"{maintainer['name']}\" ;", f'\t\tfoaf:homepage <{homepage}> ;']
    # The helper writes the address without its scheme; empty means the product publishes none.
    mbox = maintainer['mbox']
    if mbox:
        lines.append(f"\t\tfoaf:mbox <{mbox if mbox.startswith('mailto:') else 'mailto:' + mbox}> ;")
    lines.append('\t] ;\n')
    block = block[:maintainer.start()] + '\n'.join(lines) + block[maintainer.end():]

    sizes = re.findall(r'\t\trsz:minimumSize (\d+) ;\n', block)
    expect(len(sizes) == 2, f"dsp.ttl: {len(sizes)} atom ports with rsz:minimumSize, expected 2 (in and out)")
    room = max([message_room(writable_count)] + [int(size) for size in sizes])
    block = re.sub(r'\t\trsz:minimumSize \d+ ;\n', f'\t\trsz:minimumSize {room} ;\n', block)
    return head + block


# --- ui.ttl -----------------------------------------------------------------------------------------
def complete_ui(text):
    # ui:noUserResize is a feature, opts:interface extension data; each is listed once in the
    # right place. Hosts read neither list from here, so this changes only what validators see.
    text = replace_once(text, r'(\tlv2:extensionData\n(?:\t\t\S+ ,\n)*?)\t\tui:noUserResize ,\n',
                        r'\1', "ui.ttl: ui:noUserResize in the extension data")
    text = replace_once(text, r'(\tlv2:optionalFeature\n(?:\t\t\S+ ,\n)*?)\t\topts:interface ,\n',
                        r'\1', "ui.ttl: opts:interface among the optional features")
    return text


def main(arguments):
    if len(arguments) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    bundle = Path(arguments[1])
    files = {name: bundle / f'{name}.ttl' for name in ('manifest', 'dsp', 'ui')}
    try:
        texts = {name: path.read_text(encoding='utf-8') for name, path in files.items()}
        plugin = re.search(r'^<([^>\s]+)>\n\ta lv2:Plugin ;\n\tlv2:binary ', texts['manifest'], flags=re.MULTILINE)
        expect(plugin is not None, "manifest.ttl: no plug-in entry")
        plugin_uri = plugin[1]
        # Everything is checked before anything is written.
        completed = {'manifest': complete_manifest(texts['manifest'], plugin_uri),
                     'dsp': complete_dsp(texts['dsp'], plugin_uri),
                     'ui': complete_ui(texts['ui'])}
    except (OSError, ShapeError) as error:
        print(f"complete_bundle.py: {bundle}: the LV2 files do not have the shape JUCE's helper is "
              f"known to write, so they were left alone: {error}", file=sys.stderr)
        return 1
    for name, path in files.items():
        path.write_text(completed[name], encoding='utf-8')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
