#!/usr/bin/env python3
"""Times the full reading (--full-svg) beside the subset reading on the same files.

Two kinds of input: the largest files of the test corpus, which each reading reads in its own
way (the subset drops what it cannot read, so its shapes and triangles differ), and generated
drawings of squares, which both readings read as the same shapes. The target is a full reading
at most twice as slow as the subset where both read the same shapes.
"""

import argparse
import math
import os
import sys

from run_bench import DEFAULT_CAP_SECONDS, format_time, generate, measure, print_table

LARGEST_CORPUS_FILES = 6
SAME_SHAPE_DRAWINGS = (("squares", 20000), ("squares", 100000))
# Half of the shapes translucent over the other half: the subset draws them all opaque.
TRANSLUCENT_DRAWINGS = (("translucent", 20000),)
# Piles of translucent shapes, where compositing meets its bound: strips across each other
# through one point, and circles on one spot.
TRANSLUCENT_PILES = (("strips", 300), ("strips", 1000), ("circles", 1000))
TARGET_RATIO = 2.0


def write_translucent_pile(directory, kind, count):
    svg = os.path.join(directory, f"translucent-{kind}-{count}.svg")
    lines = []
    for k in range(count):
        colour = f"rgb({k * 37 % 256},{255 - k * 37 % 256},{k * 91 % 256})"
        if kind == "strips":
            lines.append(f'<rect x="-480" y="-4" width="960" height="8" fill="{colour}" '
                         f'fill-opacity=".5" transform="rotate({180 * k / count:.3f})"/>')
        else:
            # Centres within 10 of the middle, spread by a fixed rule.
            x, y = 10 * math.cos(k * 2.4), 10 * math.sin(k * 1.7)
            lines.append(f'<circle cx="{x:.3f}" cy="{y:.3f}" r="250" fill="{colour}" '
                         f'fill-opacity=".5"/>')
    with open(svg, "w") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="-500 -500 1000 1000">\n')
        out.write("\n".join(lines) + "\n</svg>\n")
    return svg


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
    for kind, count in TRANSLUCENT_PILES:
        svg = write_translucent_pile(arguments.dir, kind, count)
        rows.append(row(arguments, f"{count} translucent {kind} piled", svg)[0])
    print_table(header, rows)
    if over:
        print(f"Over the target of {TARGET_RATIO:.0f} times the subset: " + ", ".join(over))


if __name__ == "__main__":
    sys.exit(main())
