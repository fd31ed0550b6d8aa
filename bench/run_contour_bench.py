#!/usr/bin/env python3
"""Times the Korvane binary on drawings of one long contour and on small costly drawings.

Each drawing comes from generate_contour with a fixed seed and is converted on all cores and
on two (taskset -c 0,1), as run_bench.py does. The first table has every kind of long contour
at each point count, alone, as a hole in a rect and between two rects (one under it, one over
part of it, so that hidden-area removal cuts it and cuts with it), with the growth from one
count to the next; the second has small drawings that once cost minutes, against the cost per byte of a
plain drawing of 20,000 squares.
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_bench import (DEFAULT_CAP_SECONDS, TWO_CORES, describe_machine, format_time,  # noqa: E402
                       measure, print_table)

SEED = 20240601
SIMPLE_KINDS = ("wavy", "zigzag-x", "zigzag-y", "spiral", "comb", "walk")
CROSSING_KINDS = ("zigzag-crossing", "walk-crossing")
COUNTS = (10000, 100000, 1000000)
# The wavy circle between two rects at the sizes that once took 5.8 s and 63 s.
ONCE_SLOW_KIND, ONCE_SLOW_COUNTS = "wavy-between", (25000, 50000)
# What a million points of any simple kind must take on all cores, and the growth allowed
# from a tenth of that.
TARGET_SECONDS, TARGET_GROWTH = 5.0, 15.0

# The small costly drawings: (kind, count) for generate_contour.
COSTLY = (("shifted-triangles", 200), ("shifted-triangles", 1000), ("teeth-on-edge", 8000),
          ("teeth-under-bar", 8000))
BASELINE_SQUARES = 20000
# A costly drawing is within bounds at this many times the baseline's cost per byte, or
# under this many seconds.
COSTLY_RATIO, COSTLY_SECONDS = 100.0, 2.0


def count_lines(path):
    if not os.path.exists(path):
        return "-"
    with open(path, "rb") as output:
        return str(sum(1 for _ in output))


def time_both(binary, svg, cap):
    command = [binary, svg]
    every = measure(command, cap)
    two = measure(["taskset", "-c", TWO_CORES] + command, cap) if every is not None else None
    return every, two


def peak_mb(every, two):
    peaks = [r[2] for r in (every, two) if r is not None]
    return f"{max(peaks) / 1024:.0f}" if peaks else "-"


def contour_rows(arguments, kinds, counts):
    rows, medians = [], {}
    for kind in kinds:
        capped = False
        for count in counts:
            svg = os.path.join(arguments.dir, f"contour-{kind}-{count}.svg")
            subprocess.run([arguments.generator, kind, str(count), str(SEED), svg], check=True)
            with open(svg) as drawing:
                points = drawing.read().count(",")
            every, two = (None, None) if capped else time_both(arguments.binary, svg, arguments.cap)
            capped = capped or every is None
            triangles = count_lines(svg[:-len(".svg")] + ".ldr") if every is not None else "-"
            rows.append((kind, f"{points:,}", f"{os.path.getsize(svg) / 1e6:.1f}", triangles,
                         format_time(every, arguments.cap), format_time(two, arguments.cap),
                         peak_mb(every, two)))
            medians[(kind, count)] = (every, two)
    return rows, medians


def print_growth(kinds, counts, medians, judged):
    print("\nGrowth of the median time from each count to the next (tenfold points):")
    for kind in kinds:
        for small, large in zip(counts, counts[1:]):
            parts = []
            for label, k in (("all cores", 0), ("2 cores", 1)):
                a, b = medians[(kind, small)][k], medians[(kind, large)][k]
                parts.append(f"{label} x{b[0] / a[0]:.1f}" if a and b and a[0] > 0 else f"{label} n/a")
            verdict = ""
            if judged and large == max(counts) and large >= 1000000:
                a, b = medians[(kind, small)][0], medians[(kind, large)][0]
                held = a is not None and b is not None and b[0] < TARGET_SECONDS and \
                    b[0] / a[0] <= TARGET_GROWTH
                verdict = "  (within the target)" if held else "  (OUTSIDE the target)"
            print(f"  {kind} {small} -> {large}: " + ", ".join(parts) + verdict)


def write_squares(path, count):
    with open(path, "w") as drawing:
        drawing.write('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg">\n')
        side = int(count ** 0.5) + 1
        for k in range(count):
            drawing.write(f'<rect x="{(k % side) * 3}.5" y="{(k // side) * 3}.25" width="2" '
                          f'height="2" fill="#{(k * 7919) % 0x1000000:06X}"/>\n')
        drawing.write("</svg>\n")


def costly_rows(arguments):
    baseline_svg = os.path.join(arguments.dir, f"squares-{BASELINE_SQUARES}.svg")
    write_squares(baseline_svg, BASELINE_SQUARES)
    baseline = measure([arguments.binary, baseline_svg], arguments.cap)
    per_byte = baseline[0] / os.path.getsize(baseline_svg)
    rows = [(f"{BASELINE_SQUARES:,} squares (baseline)", f"{os.path.getsize(baseline_svg):,}",
             format_time(baseline, arguments.cap), "-", "1", "-")]
    for kind, count in COSTLY:
        svg = os.path.join(arguments.dir, f"costly-{kind}-{count}.svg")
        subprocess.run([arguments.generator, kind, str(count), str(SEED), svg], check=True)
        size = os.path.getsize(svg)
        every, two = time_both(arguments.binary, svg, arguments.cap)
        ratio = f"{every[0] / size / per_byte:.0f}" if every else "-"
        held = every is not None and (every[0] <= COSTLY_SECONDS or
                                      every[0] / size <= COSTLY_RATIO * per_byte)
        rows.append((f"{kind} {count:,}", f"{size:,}", format_time(every, arguments.cap),
                     format_time(two, arguments.cap), ratio, "yes" if held else "NO"))
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--generator", required=True, help="the generate_contour program")
    parser.add_argument("--dir", required=True)
    parser.add_argument("--cap", type=float, default=DEFAULT_CAP_SECONDS,
                        help="seconds after which one run is stopped")
    parser.add_argument("--counts", default=",".join(map(str, COUNTS)))
    parser.add_argument("--kinds", default=",".join(SIMPLE_KINDS))
    arguments = parser.parse_args()
    os.makedirs(arguments.dir, exist_ok=True)
    counts = [int(c) for c in arguments.counts.split(",")]
    simple = [k for kind in arguments.kinds.split(",")
              for k in (kind, kind + "-hole", kind + "-between")]

    print(f"Machine: {describe_machine()}")
    header = ("contour", "points", "SVG MB", "triangles", "all cores", "2 cores", "peak MB")
    rows, medians = contour_rows(arguments, simple, counts)
    print_table(header, rows)
    print_growth(simple, counts, medians, judged=True)

    print("\nThe wavy circle between two rects at the sizes that once took 5.8 s and 63 s:")
    rows, _ = contour_rows(arguments, [ONCE_SLOW_KIND], ONCE_SLOW_COUNTS)
    print_table(header, rows)

    print("\nSelf-crossing contours (their output grows with the crossings; measured only):")
    rows, medians = contour_rows(arguments, CROSSING_KINDS, counts)
    print_table(header, rows)
    print_growth(CROSSING_KINDS, counts, medians, judged=False)

    print(f"\nSmall costly drawings against the baseline's cost per byte (within {COSTLY_RATIO:.0f} "
          f"times it, or {COSTLY_SECONDS:.0f} s):")
    print_table(("drawing", "bytes", "all cores", "2 cores", "x per byte", "within"),
                costly_rows(arguments))


if __name__ == "__main__":
    main()
