#!/usr/bin/env python3
"""Cuts the first FRAMES frames from a 32-bit float WAV file, copying the samples as they are.

usage: trim_wav.py IN.wav OUT.wav FRAMES

sox would convert the samples to integers on the way and clip everything beyond full scale, which a
resonant filter's output may well reach.
"""
import struct
import sys

from compare_wav import read_float_wav


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, destination, frames = sys.argv[1], sys.argv[2], int(sys.argv[3])
    try:
        channels, rate, samples = read_float_wav(source, with_rate=True)
    except (OSError, ValueError) as error:
        print(error, file=sys.stderr)
        return 2
    body = samples[frames * channels:]
    if sys.byteorder != "little":
        body.byteswap()
    data = body.tobytes()
    frame = 4 * channels
    chunks = (b"fmt " + struct.pack("<IHHIIHH", 16, 3, channels, rate, rate * frame, frame, 32)
              + b"fact" + struct.pack("<II", 4, len(data) // frame)
              + b"data" + struct.pack("<I", len(data)) + data)
    with open(destination, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks)
    return 0


if __name__ == "__main__":
    sys.exit(main())
