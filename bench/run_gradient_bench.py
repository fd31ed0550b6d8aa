#!/usr/bin/env python3
"""Times the full reading on gradient-filled shapes beside the same shapes in flat colours.

The drawing is generated here with a fixed seed: rects, circles and ellipses scattered so that
each overlaps a few others, each filled with one of a few gradients (linear in box units, radial
with a focus, mirrored stripes in user space under a transform) or, for the comparison, with one
flat colour each. Every gradient band is a shape of its own to cut and triangulate, so the cost
grows with the bands the gradients need, which --colour-step sets.
"""

import argparse
import math
import os
import random
import sys

from run_bench import DEFAULT_CAP_SECONDS, format_time, measure, print_table

SEED = 20261225
SHAPE_COUNTS = (1000,)
STEPS = (4, 16)
SIDE = 1000

GRADIENTS = """<defs>
<linearGradient id="a"><stop offset="0" stop-color="#1d3557"/><stop offset="1" stop-color="#a8dadc"/></linearGradient>
<radialGradient id="b" fx="0.3" fy="0.3"><stop offset="0" stop-color="#fff3b0"/><stop offset="0.6" stop-color="#f4a261"/><stop offset="1" stop-color="#e63946"/></radialGradient>
<linearGradient id="c" x2="20" gradientUnits="userSpaceOnUse" spreadMethod="reflect" gradientTransform="rotate(30)"><stop offset="0" stop-color="#2a9d8f"/><stop offset="1" stop-color="#e9c46a"/></linearGradient>
</defs>
"""
FLAT = ("#5e87a0", "#f4a261", "#8ab27c")


def shapes(count, rng):
    for index in range(count):
        x, y = rng.uniform(0, SIDE), rng.uniform(0, SIDE)
        size = rng.uniform(10, 60)
        kind = index % 3
        if kind == 0:
            yield index, f'<rect x="{x:.2f}" y="{y:.2f}" width="{size:.2f}" height="{size * 0.7:.2f}"'
        elif kind == 1:
            yield index, f'<circle cx="{x:.2f}" cy="{y:.2f}" r="{size / 2:.2f}"'
        else:
            yield index, f'<ellipse cx="{x:.2f}" cy="{y:.2f}" rx="{size / 2:.2f}" ry="{size / 3:.2f}"'


def write_drawing(path, count, flat):
    rng = random.Random(SEED)
    with open(path, "w") as out:
        out.write(f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {SIDE} {SIDE}">\n')
        out.write(GRADIENTS)
        for index, shape in shapes(count, rng):
            paint = FLAT[index % 3] if flat else f"url(#{'abc'[(index // 3) % 3]})"
            out.write(f'{shape} fill="{paint}"/>\n')
        out.write("</svg>\n")


WAVY_POINTS = 20000
# Four stretches between black and white: 1,020 bands at --colour-step 1.
WAVY_GRADIENT = ('<linearGradient id="w" x1="100" x2="900" gradientUnits="userSpaceOnUse">'
                 '<stop offset="0" stop-color="#000"/><stop offset="0.25" stop-color="#fff"/>'
                 '<stop offset="0.5" stop-color="#000"/><stop offset="0.75" stop-color="#fff"/>'
                 '<stop offset="1" stop-color="#000"/></linearGradient>')


def write_wavy_drawing(path, radial):
    """A circle of radius 400 whose points alternate with radius 380, under about a thousand
    bands: every band keeps a sliver of many of its teeth."""
    gradient = WAVY_GRADIENT
    if radial:
        gradient = (gradient.replace("linearGradient", "radialGradient")
                    .replace('x1="100" x2="900"', 'cx="500" cy="500" r="400"'))
    points = []
    for index in range(WAVY_POINTS):
        angle = 2 * math.pi * index / WAVY_POINTS
        radius = 400 if index % 2 == 0 else 380
        points.append(f"{500 + radius * math.cos(angle):.3f},{500 + radius * math.sin(angle):.3f}")
    with open(path, "w") as out:
        out.write(f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {SIDE} {SIDE}">\n')
        out.write(f"<defs>{gradient}</defs>\n")
        out.write(f'<polygon points="{" ".join(points)}" fill="url(#w)"/>\n</svg>\n')


def triangles(binary, options, svg, out):
    command = [binary, "--full-svg"] + options + ["-o", out, svg]
    if os.system(" ".join(f"'{part}'" for part in command) + " 2>/dev/null") != 0:
        return "failed"
    with open(out, "rb") as mesh:
        return str(sum(1 for line in mesh if line.startswith(b"3 ")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--cap", type=float, default=DEFAULT_CAP_SECONDS)
    arguments = parser.parse_args()
    os.makedirs(arguments.dir, exist_ok=True)
    out = os.path.join(arguments.dir, "gradients.ldr")
    header = ("input", "triangles", "full reading", "× flat")
    print("\nGradient-filled shapes beside the same shapes in flat colours (median wall time, all cores):")
    rows = []
    for count in SHAPE_COUNTS:
        flat_svg = os.path.join(arguments.dir, f"flat-{count}.svg")
        write_drawing(flat_svg, count, True)
        flat = measure([arguments.binary, "--full-svg", "-o", out, flat_svg], arguments.cap)
        rows.append([f"{count} shapes, flat colours", triangles(arguments.binary, [], flat_svg, out),
                     format_time(flat, arguments.cap), "1"])
        svg = os.path.join(arguments.dir, f"gradients-{count}.svg")
        write_drawing(svg, count, False)
        for step in STEPS:
            options = ["--colour-step", str(step)]
            timing = measure([arguments.binary, "--full-svg"] + options + ["-o", out, svg],
                             arguments.cap)
            ratio = "-" if timing is None or flat is None else f"{timing[0] / flat[0]:.1f}"
            rows.append([f"{count} gradient-filled shapes, --colour-step {step}",
                         triangles(arguments.binary, options, svg, out),
                         format_time(timing, arguments.cap), ratio])
    for radial in (False, True):
        svg = os.path.join(arguments.dir, f"wavy-{'radial' if radial else 'linear'}.svg")
        write_wavy_drawing(svg, radial)
        options = ["--colour-step", "1"]
        timing = measure([arguments.binary, "--full-svg"] + options + ["-o", out, svg], arguments.cap)
        rows.append([f"wavy polygon of {WAVY_POINTS} points, {'radial' if radial else 'linear'}"
                     " gradient of 1020 bands (--colour-step 1)",
                     triangles(arguments.binary, options, svg, out),
                     format_time(timing, arguments.cap), "-"])
    print_table(header, rows)


if __name__ == "__main__":
    sys.exit(main())
