#!/usr/bin/env python3
"""Compares two 32-bit float WAV files sample by sample.

usage: compare_wav.py [--offset N] A.wav B.wav [TOLERANCE]

Prints the largest absolute difference and where it occurs; exits with 1 when the files differ in
channels or length, or by more than TOLERANCE (default 1e-4) anywhere, and with 2 when a file
cannot be read. Exits with 3 instead of 1 when the samples past the tolerance are a few strays: each
stands alone between two samples of its channel within the tolerance, and there is at most one in
a thousand. Reads the files itself: sox would clip samples beyond full scale on the way.

--offset N compares frame i of A with frame i + N of B, over the frames both have: whether A is B
come out N frames early.
"""
import struct
import sys
from array import array

FLOAT = 3
EXTENSIBLE = 0xFFFE


def read_float_wav(path, with_rate=False):
    with open(path, "rb") as f:
        data = f.read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    channels = None
    rate = None
    samples = None
    position = 12
    while position + 8 <= len(data):
        chunk_id, size = struct.unpack_from("<4sI", data, position)
        body = data[position + 8 : position + 8 + size]
        if chunk_id == b"fmt ":
            tag, channels, rate, _bytes_per_second, _align, bits = struct.unpack_from("<HHIIHH", body)
            if tag == EXTENSIBLE:
                tag = struct.unpack_from("<H", body, 24)[0]
            if tag != FLOAT or bits != 32:
                raise ValueError(f"{path}: not 32-bit float samples")
        elif chunk_id == b"data":
            samples = array("f")
            samples.frombytes(body[: len(body) - len(body) % 4])
            if sys.byteorder != "little":
                samples.byteswap()
        position += 8 + size + (size & 1)
    if channels is None or samples is None:
        raise ValueError(f"{path}: no format or no data")
    return (channels, rate, samples) if with_rate else (channels, samples)


def strays_only(beyond, channels, count):
    """Whether the positions past the tolerance are a few samples standing alone in their channels."""
    if len(beyond) * 1000 > count:
        return False
    past = set(beyond)
    return all(i - channels not in past and i + channels not in past for i in beyond)


def main():
    arguments = sys.argv[1:]
    offset = 0
    if arguments[:1] == ["--offset"] and len(arguments) >= 2:
        offset = int(arguments[1])
        arguments = arguments[2:]
    if len(arguments) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    tolerance = float(arguments[2]) if len(arguments) == 3 else 1e-4
    try:
        channels_a, a = read_float_wav(arguments[0])
        channels_b, b = read_float_wav(arguments[1])
    except (OSError, ValueError) as error:
        print(error, file=sys.stderr)
        return 2
    if channels_a != channels_b or len(a) != len(b):
        print(f"shapes differ: {channels_a} channels x {len(a) // channels_a} frames, "
              f"{channels_b} channels x {len(b) // channels_b} frames")
        return 1
    if offset:
        shift = abs(offset) * channels_a
        a, b = (a[:len(a) - shift], b[shift:]) if offset > 0 else (a[shift:], b[:len(b) - shift])
    worst, where, peak = 0.0, 0, 0.0
    beyond = []  # positions past the tolerance
    for i, (x, y) in enumerate(zip(a, b)):
        difference = abs(x - y)
        if difference > worst or difference != difference:
            worst, where = difference, i
        if not difference <= tolerance:
            beyond.append(i)
        peak = max(peak, abs(y))
    frame, channel = divmod(where, channels_a)
    summary = (f"max difference {worst:.3g} at frame {frame}, channel {channel}; "
               f"{len(a) // channels_a} frames, reference peak {peak:.3g}")
    if beyond:
        # Where the differences lie tells a change in the signal from a few bad samples.
        channels = sorted({i % channels_a for i in beyond})
        frames = [i // channels_a for i in beyond[:4]]
        summary += (f"; {len(beyond)} samples past the tolerance, in channel(s) "
                    f"{', '.join(map(str, channels))}, the first at frames {', '.join(map(str, frames))}")
    print(summary)
    if worst <= tolerance:
        return 0
    return 3 if strays_only(beyond, channels_a, len(a)) else 1


if __name__ == "__main__":
    sys.exit(main())
