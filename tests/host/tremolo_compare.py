#!/usr/bin/env python3
"""Compares the volume envelope of a capture with a reference render: the period of the envelope
(its strongest repetition) and its phase (the shift that lines the capture up with the reference).

usage: tremolo_compare.py CAPTURE.wav REFERENCE.wav [MAX_SHIFT_MS]

Both are 32-bit float stereo WAVs of the same song from position 0, sample for sample (samples
that are NaN were not captured and are left out). Passes when the periods agree within 1 % and the
capture is shifted from the reference by at most MAX_SHIFT_MS (default 2, under 1 % of a period at
any tempo the test uses; the capture is placed by the transport's frame, so a correct plug-in is
shifted by 0 and only the transients after the start and after an xrun move the estimate) with the
envelopes' shapes matching (correlation at that shift at least 0.99). Prints the measurements, and
how many blocks of 512 are equal bit for bit, either way.
"""

import math
import sys

from compare_wav import read_float_wav

WINDOW_MS = 1.0
# The plug-in ran before the transport started (stopped, silent input); its smoothed volume takes
# the first block to settle where a fresh render starts settled. Envelopes are compared after it.
SETTLE_MS = 20.0


def fail(message):
    print(f"tremolo_compare: {message}", file=sys.stderr)
    sys.exit(1)


def read_wav(path):
    try:
        channels, rate, samples = read_float_wav(path, with_rate=True)
    except (OSError, ValueError) as error:
        fail(f"cannot read {path}: {error}")
    if channels != 2:
        fail(f"{path} is not stereo")
    return rate, samples[0::2], samples[1::2]


def envelope(rate, left, right):
    """RMS of both channels in windows of WINDOW_MS; None for a window with samples missing (NaN)."""
    window = int(rate * WINDOW_MS / 1000)
    out = []
    for start in range(0, len(left) - window + 1, window):
        total = 0.0
        for i in range(start, start + window):
            total += left[i] * left[i] + right[i] * right[i]
        out.append(math.sqrt(total / (2 * window)) if total == total else None)
    return out


def correlation(a, b, shift):
    """Normalised correlation of a[i + shift] with b[i] over where both exist."""
    start, end = max(0, -shift), min(len(b), len(a) - shift)
    pairs = [(x, y) for x, y in zip(a[start + shift:end + shift], b[start:end]) if x is not None and y is not None]
    xs, ys = [x for x, _ in pairs], [y for _, y in pairs]
    n = len(xs)
    if n < 2:
        return 0.0
    mx, my = sum(xs) / n, sum(ys) / n
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    return sxy / math.sqrt(sxx * syy) if sxx > 0 and syy > 0 else 0.0


def refine(values, index):
    """The peak near values[index], between windows (parabola through three points)."""
    if 0 < index < len(values) - 1:
        a, b, c = values[index - 1], values[index], values[index + 1]
        if a - 2 * b + c != 0:
            return index + 0.5 * (a - c) / (a - 2 * b + c)
    return float(index)


def period_ms(env):
    """The first strong repetition of the envelope, from 50 ms to 1 s."""
    lags = list(range(0, min(1000, len(env) // 2)))
    scores = [correlation(env, env, lag) if lag >= 50 else -1.0 for lag in lags]
    best = max(scores)
    if best < 0.5:
        return None
    for lag in range(51, len(lags) - 1):
        if scores[lag] >= 0.8 * best and scores[lag] >= scores[lag - 1] and scores[lag] >= scores[lag + 1]:
            return refine(scores, lag) * WINDOW_MS
    return None


def main():
    if len(sys.argv) not in (3, 4):
        fail("usage: tremolo_compare.py CAPTURE.wav REFERENCE.wav [MAX_SHIFT_MS]")
    max_shift = float(sys.argv[3]) if len(sys.argv) == 4 else 2.0
    rate, cl, cr = read_wav(sys.argv[1])
    ref_rate, rl, rr = read_wav(sys.argv[2])
    if rate != ref_rate or len(cl) != len(rl):
        fail(f"the capture ({len(cl)} frames at {rate} Hz) and the reference ({len(rl)} at {ref_rate} Hz) differ in length or rate")
    largest = max([abs(a - b) for a, b in zip(cl, rl) if a == a] + [abs(a - b) for a, b in zip(cr, rr) if a == a] + [0.0])

    block = 512
    blocks = len(cl) // block
    equal_blocks = sum(1 for b in range(blocks)
                       if cl[b * block:(b + 1) * block] == rl[b * block:(b + 1) * block]
                       and cr[b * block:(b + 1) * block] == rr[b * block:(b + 1) * block])

    settle = int(SETTLE_MS / WINDOW_MS)
    captured, reference = envelope(rate, cl, cr)[settle:], envelope(rate, rl, rr)[settle:]
    captured_period, reference_period = period_ms(captured), period_ms(reference)
    if reference_period is None:
        fail("the reference has no repeating envelope; is the program a tremolo?")
    if captured_period is None:
        fail(f"the capture has no repeating envelope (reference period {reference_period:.1f} ms)")

    # The shift of the capture against the reference, within half a period either way.
    reach = int(reference_period / 2)
    shifts = list(range(-reach, reach + 1))
    scores = [correlation(captured, reference, s) for s in shifts]
    best = max(range(len(shifts)), key=lambda i: scores[i])
    shift_ms = (refine(scores, best) - reach) * WINDOW_MS
    print(f"tremolo_compare: period {captured_period:.2f} ms captured, {reference_period:.2f} ms in the reference; "
          f"capture shifted by {shift_ms:+.2f} ms ({shift_ms / reference_period * 360:+.1f} degrees), "
          f"envelope correlation {scores[best]:.4f}; largest sample difference {largest:.3g}, "
          f"{equal_blocks} of {blocks} blocks of 512 equal bit for bit")

    problems = []
    if abs(captured_period - reference_period) > 0.01 * reference_period:
        problems.append(f"the period is {captured_period:.2f} ms, not {reference_period:.2f} ms")
    if abs(shift_ms) > max_shift:
        problems.append(f"the phase is off by {shift_ms:+.2f} ms (at most {max_shift:.1f} ms allowed)")
    if scores[best] < 0.99:
        problems.append(f"the envelopes' shapes differ (correlation {scores[best]:.4f})")
    if problems:
        fail("; ".join(problems))


if __name__ == "__main__":
    main()
