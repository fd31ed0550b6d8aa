#!/usr/bin/env python3
"""Times the full reading on small drawings that once asked it for minutes of work.

Each drawing comes from bench/generate_hostile.cpp (the same bytes the hostile-input test
runs) and is timed on all cores, with its cost per byte against 20,000 squares apart in the
full reading, so that growth is seen. Refused drawings are timed too: a refusal must be quick.
"""

import argparse
import os
import subprocess

from run_bench import measure, print_table, format_time, describe_machine, count_triangles

BASELINE = ("squares", 20000)
# (kind, count, extra options, what the issue measured before)
CASES = (
    ("use-chain", 7000, [], "SIGSEGV"),
    ("use-chain", 1000, [], "refused"),
    ("mutual-uses", 0, [], "95 s, 7.3 GB, out of memory"),
    ("mutual-uses", 1000, [], "100 s, out of memory"),
    ("use-tree", 4, [], "refused"),
    ("stroked-uses", 10000, [], "> 120 s"),
    ("stroked-uses", 500, [], ""),
    ("clip-fan-out", 6, [], "3.3 s"),
    ("clip-fan-out", 7, [], "27 s"),
    ("mask-fan-out", 7, [], "32 s"),
    ("shared-clip", 20, [], "10.4 s"),
    ("shared-clip", 50, [], "29.5 s"),
    ("separate-circles", 4000, [], "9.5 s"),
    ("many-rules", 20000, [], "37 s"),
    ("many-text-rules", 20000, [], "45 s"),
    ("dash-array", 100000, [], "3.8 GB"),
    ("font-family-nesting", 100000, [], "16 GB: out of memory"),
    ("font-features-nesting", 100000, [], "3.1 GB"),
    ("font-family-list", 400000, [], "> 60 s"),
    ("attribute-rules", 80000, [], "12.4 s at 20,000, x4 a doubling"),
    ("huge-circles", 100, [], "30 s, 5.1 GB"),
    ("cubic-path", 100000, ["--tolerance", "0.1"], "17-19 s"),
    ("cubic-path", 100000, ["--tolerance", "0.001"], ""),
    ("huge-text", 100, [], "41.7 s at 50 uses, 2 GB"),
    ("right-triangles", 200, [], "5.0 s, 151 MB"),
    ("right-triangles", 1000, [], "12 s, 7.2 GB, out of memory"),
    ("right-triangles", 2000, [], "6.1 s, 112 MB (frames alone)"),
    ("right-triangles", 4000, [], "58 s, 420 MB (frames alone)"),
    ("right-triangles", 8000, [], "> 600 s (frames alone); 10.6 s, 895 MB (summed piles)"),
    ("right-triangles", 16000, [], "3.5 GB expected (summed piles)"),
    ("right-triangles", 16000, ["--max-crossings", "300000000"], ""),
    ("right-triangles-every-way", 200, [], ""),
    ("right-triangles-every-way", 400, [], "31 s"),
    ("right-triangles-every-way", 1000, [], "refused (frames alone)"),
)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--cap", type=float, default=60.0)
    arguments = parser.parse_args()
    os.makedirs(arguments.dir, exist_ok=True)

    def generate(kind, count):
        svg = os.path.join(arguments.dir, f"hostile-{kind}-{count}.svg")
        subprocess.run([arguments.generator, kind, str(count), svg], check=True)
        return svg

    def run(svg, options):
        command = [arguments.binary, "--full-svg"] + options + [svg]
        refused = subprocess.run(command, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL).returncode != 0
        # A refusal ends with status 1, which the timing would take for a fault.
        timed = ["sh", "-c", '"$0" "$@" >/dev/null 2>&1; exit 0'] + command
        return measure(timed, arguments.cap), refused

    svg = generate(*BASELINE)
    baseline, _ = run(svg, [])
    per_byte = baseline[0] / os.path.getsize(svg)
    header = ("drawing", "count", "options", "bytes", "triangles", "all cores",
              "x baseline per byte", "peak MB", "before")
    rows = [(BASELINE[0] + " (baseline)", str(BASELINE[1]), "", str(os.path.getsize(svg)),
             count_triangles(svg), format_time(baseline, arguments.cap), "1", 
             f"{baseline[2] / 1024:.0f}", "")]
    for kind, count, options, before in CASES:
        svg = generate(kind, count)
        result, refused = run(svg, options)
        size = os.path.getsize(svg)
        cost = "-" if result is None else f"{result[0] / size / per_byte:.1f}"
        rows.append((kind, str(count), " ".join(options), str(size),
                     "refused" if refused else count_triangles(svg),
                     format_time(result, arguments.cap), cost,
                     "-" if result is None else f"{result[2] / 1024:.0f}", before))
    print(f"\nThe full reading on small drawings that once cost minutes ({describe_machine()}):")
    print_table(header, rows)


if __name__ == "__main__":
    main()
