#!/usr/bin/env python3
"""Times the full reading (--full-svg) beside the subset reading on the same files.

Two kinds of input: the largest files of the test corpus, which each reading reads in its own
way (the subset drops what it cannot read, so its shapes and triangles differ), and generated
drawings of squares, which both readings read as the same shapes. The target is a full reading
at most twice as slow as the subset where both read the same shapes.
"""

import argparse
import os
import sys

from run_bench import DEFAULT_CAP_SECONDS, format_time, generate, measure, print_table

LARGEST_CORPUS_FILES = 6
SAME_SHAPE_DRAWINGS = (("squares", 20000), ("squares", 100000))
# Half of the shapes translucent over the other half: the subset draws them all opaque.
TRANSLUCENT_DRAWINGS = (("translucent", 20000),)
TARGET_RATIO = 2.0


def triangles_of(binary, svg, options, out):
    command = [binary] + options + ["-o", out, svg]
    if os.system(" ".join(f"'{part}'" for part in command) + " 2>/dev/null") != 0:
        return None
    with open(out, "rb") as mesh:
        return sum(1 for line in mesh if line.startswith(b"3 "))


def largest_corpus_files(corpus, count):
    files = []
    for folder, _, names in os.walk(corpus):
        files += [os.path.join(folder, n) for n in names if n.endswith(".svg")]
    return sorted(files, key=os.path.getsize, reverse=True)[:count]


def row(arguments, label, svg):
    out = os.path.join(arguments.dir, "reading.ldr")
    cells = [label, f"{os.path.getsize(svg) / 1e3:.0f}"]
    ratio = None
    timings = []
    for options in ([], ["--full-svg"]):
        triangles = triangles_of(arguments.binary, svg, options, out)
        timing = None
        if triangles is not None:
            timing = measure([arguments.binary] + options + ["-o", out, svg], arguments.cap)
        cells += [str(triangles) if triangles is not None else "refused",
                  format_time(timing, arguments.cap)]
        timings.append(timing)
    if all(t is not None for t in timings) and timings[0][0] > 0:
        ratio = timings[1][0] / timings[0][0]
    cells.append(f"{ratio:.2f}" if ratio is not None else "-")
    return cells, ratio


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--corpus", required=True)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--cap", type=float, default=DEFAULT_CAP_SECONDS)
    arguments = parser.parse_args()
    os.makedirs(arguments.dir, exist_ok=True)

    header = ("input", "KB", "subset triangles", "subset", "full triangles", "full",
              "full / subset")
    print("\nThe full reading beside the subset reading (median wall time, all cores):")
    rows = []
    for svg in largest_corpus_files(arguments.corpus, LARGEST_CORPUS_FILES):
        rows.append(row(arguments, os.path.relpath(svg, arguments.corpus), svg)[0])
    over = []
    for layout, count in SAME_SHAPE_DRAWINGS:
        svg = generate(arguments, layout, count)
        cells, ratio = row(arguments, f"{layout} {count} (same shapes)", svg)
        rows.append(cells)
        if ratio is not None and ratio > TARGET_RATIO:
            over.append(cells[0])
    for layout, count in TRANSLUCENT_DRAWINGS:
        svg = generate(arguments, layout, count)
        rows.append(row(arguments, f"{layout} {count} (half over half)", svg)[0])
    print_table(header, rows)
    if over:
        print(f"Over the target of {TARGET_RATIO:.0f} times the subset: " + ", ".join(over))


if __name__ == "__main__":
    sys.exit(main())
