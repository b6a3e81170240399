#!/usr/bin/env python3
"""Writes a starting corpus for veld_host_fuzzer: short sessions in the fuzzer's call encoding that
switch through the factory programs, change sample rates and the transport, draw waves and choose
LFO waves, and save, reload and damage states, so that the fuzzer starts from whole sessions rather
than from single calls."""
import os
import struct
import sys

FIRST_WAVE_POINT = 84


def word(value):
    return struct.pack("<H", value & 0xFFFF)


def set_parameter(index, value):
    # index is decoded as (word % 1288) - 2; a mode byte that is not a multiple of 8 takes a word
    # mapped from 0 ... 65535 to -0.25 ... 1.25.
    encoded = round((value + 0.25) / 1.5 * 65535.0)
    return bytes([0]) + word(index + 2) + bytes([1]) + word(max(0, min(65535, encoded)))


def set_program(program):
    return bytes([1, program + 2])


def process(length, signal=0, bad_at=None):
    # A range byte (a multiple of 8: up to 8192 samples, otherwise up to 1024), the length, the
    # signal: 0 noise, 1 DC, 2 silence; 128 and above add a NaN or infinite sample at bad_at.
    data = bytes([2, 0 if length > 1024 else 1]) + word(length) + bytes([signal])
    if signal >= 128 and length > 0:
        data += word(bad_at or 0)
    return data


def save():
    return bytes([4])


def load_saved():
    return bytes([5])


def damage_saved(changes):
    # garbage kind 1: the saved state with `changes` bytes changed at positions taken from 4 bytes each
    data = bytes([6, 1, changes])
    for i in range(changes):
        data += struct.pack("<I", 1000 + 5000 * i) + bytes([0xFF])
    return data + bytes([1])


def transport(tempo_pick, position_pick, time_pick, playing=True):
    return bytes([8, tempo_pick, position_pick, time_pick, 1 if playing else 0])


def sample_rate(pick):
    return bytes([9, 1, pick])


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "host_corpus"
    os.makedirs(folder, exist_ok=True)
    seeds = {}

    seeds["programs"] = b"".join(set_program(p) + process(1024, p % 3) for p in range(32))

    seeds["rates"] = b"".join(sample_rate(r) + process(4096) + process(513, 130, 200) + process(0) for r in range(12))

    seeds["transport"] = set_program(0) + b"".join(transport(t, p, t) + process(2048) for t in range(12) for p in (1, 7))

    waves = b""
    for w in range(10):
        for p in range(4):
            base = FIRST_WAVE_POINT + 60 * w + 3 * p
            waves += set_parameter(base, p / 4.0) + set_parameter(base + 1, (p * 37 % 10) / 10.0)
            waves += set_parameter(base + 2, 1.0)
    for lfo in range(4):
        waves += set_parameter(6 + 2 * lfo, (lfo + 1) / 11.0) + set_parameter(14 + lfo, 1.0)
    seeds["waves"] = waves + process(512) + process(512) + process(8192)

    seeds["save_load"] = (set_program(5) + set_parameter(0, 0.9) + set_parameter(1, 0.95) + save()
                          + set_parameter(0, 0.1) + set_parameter(42, 1.0) + process(600) + load_saved()
                          + process(600) + damage_saved(3) + load_saved() + process(100))

    seeds["filters"] = b"".join(set_parameter(2, t / 11.0) + set_parameter(5, (10 - t) / 11.0)
                                + set_parameter(1, 0.99) + set_parameter(0, 1.0) + sample_rate(0)
                                + process(3000) + sample_rate(5) + process(3000) for t in range(11))

    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
