#!/usr/bin/env python3
"""Compares the values a host shows with a factory program's.

usage: compare_program_values.py VALUES DOCUMENT PROGRAM

VALUES: lines "value INDEX VALUE" (ardour_program_change.lua); DOCUMENT: a saved state of the
factory programs (morvane-render --save-state); PROGRAM: the program's number. Prints how many of
the 1284 values differ and exits 1 if any does.
"""

import struct
import sys

PARAMETERS = 1284
RECORD = 28 + 4 * PARAMETERS  # a version word, a 24-byte name, the values


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    values_path, document_path, program = sys.argv[1], sys.argv[2], int(sys.argv[3])
    document = open(document_path, "rb").read()
    offset = 4 + program * RECORD
    if len(document) < offset + RECORD:
        sys.exit(f"{document_path} holds no program {program}")
    expected = struct.unpack_from(f"<{PARAMETERS}f", document, offset + 28)
    shown = {}
    for line in open(values_path):
        fields = line.split()
        if len(fields) == 3 and fields[0] == "value":
            shown[int(fields[1])] = float(fields[2])
    stale = [i for i in range(PARAMETERS) if i not in shown or abs(shown[i] - expected[i]) > 1e-6]
    print(f"{PARAMETERS - len(stale)} of {PARAMETERS} values as the program has them"
          + (f"; first differing: {stale[:5]}" if stale else ""))
    sys.exit(1 if stale else 0)


if __name__ == "__main__":
    main()
