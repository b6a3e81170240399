#!/usr/bin/env python3
"""Writes a starting corpus for veld_state_fuzzer: an empty bank of every version 0 ... 6 at its
full size (all values zero, every record of the bank's version), and one of each whose records
carry other versions, so that the fuzzer starts inside the converter rather than at its door."""
import os
import struct
import sys

RECORD = {0: 2604, 1: 2604, 2: 2604, 3: 2604, 4: 2764, 5: 2764, 6: 5164}
VALUES = {0: 644, 1: 644, 2: 644, 3: 644, 4: 684, 5: 684, 6: 1284}


def bank(version, record_version=None):
    record_size = RECORD[version]
    data = bytearray(4 + 32 * record_size)
    struct.pack_into("<i", data, 0, version)
    for p in range(32):
        offset = 4 + p * record_size
        struct.pack_into("<i", data, offset, version if record_version is None else (record_version + p) % 9 - 1)
        data[offset + 4:offset + 4 + 12] = b"Seed program"
        for i in range(0, VALUES[version], 7):  # a few values, some outside 0 ... 1
            struct.pack_into("<f", data, offset + 28 + 4 * i, (i % 13) / 6.0 - 0.5)
    return bytes(data)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "state_corpus"
    os.makedirs(folder, exist_ok=True)
    for version in range(7):
        with open(os.path.join(folder, "bank_v%d" % version), "wb") as f:
            f.write(bank(version))
        with open(os.path.join(folder, "bank_v%d_mixed_records" % version), "wb") as f:
            f.write(bank(version, record_version=version))


if __name__ == "__main__":
    main()
