#!/usr/bin/env python3
"""Times the Korvane binary on generated drawings and prints a table.

Every drawing is generated with a fixed seed into the bench directory, then converted several
times on all cores and on two cores (taskset -c 0,1); the table shows the median wall time of
each, the median processor time (user + system) beside it, and the largest peak resident memory
seen (/usr/bin/time). One more run on all cores, with bench/counting_allocator preloaded, counts
the blocks asked of the allocator, shown per shape. Each row is also measured
through the floor (reading and triangulation without hidden-area removal, on one thread and
one core) and every time is shown as a multiple of that floor. Small inputs that cost a lot
get a table of their own, their cost per byte against a baseline of ordinary squares. Given the
converter built without the written mesh's cleaning (--uncleaned), one more table shows what the
cleaning costs at the largest count: each run over the same run without it.
"""

import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

LAYOUTS = ("scattered", "deep", "pile", "apart")
COUNTS = (1000, 10000, 100000)
# Small inputs that once cost minutes: (layout, shape count), and the drawing of ordinary
# shapes whose cost per byte they are held to (within 100 times, or 2 s).
COSTLY = (("circles", 1000), ("huge-circles", 1000), ("stars", 1000), ("spokes", 500),
          ("needle", 10000))
BASELINE = ("squares", 20000)
SEED = 20240601
TWO_CORES = "0,1"
ONE_CORE = "0"

# Runs per measurement: as many as fit, fewer once one run is slow.
MANY_RUNS, SOME_RUNS, ONE_RUN = 7, 3, 1
SLOW_SECONDS, VERY_SLOW_SECONDS = 1.0, 10.0
# A run that has not ended by then is stopped and reported as over the cap.
DEFAULT_CAP_SECONDS = 60.0


def run_once(command, cap_seconds):
    """Returns (seconds, peak kilobytes, processor seconds), or None when the run hit the cap."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        timed = ["/usr/bin/time", "-f", "%M %U %S", "-o", report.name] + command
        start = time.perf_counter()
        process = subprocess.Popen(timed, stdout=subprocess.DEVNULL, start_new_session=True)
        # A blocking wait, stopped by a timer at the cap: waiting with a timeout polls with
        # sleeps of up to 50 ms, which every time measured would carry.
        capped = threading.Event()

        def stop():
            capped.set()
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass  # it ended just now

        timer = threading.Timer(cap_seconds, stop)
        timer.start()
        status = process.wait()
        seconds = time.perf_counter() - start
        timer.cancel()
        if capped.is_set():
            return None
        if status != 0:
            sys.exit(f"run_bench: {' '.join(command)} ended with status {status}")
        fields = report.read().split()
        return seconds, int(fields[-3]), float(fields[-2]) + float(fields[-1])


def count_allocations(command, cap_seconds, allocator):
    """The blocks one run asks of the allocator, or None without the counting allocator."""
    if allocator is None:
        return None
    with tempfile.NamedTemporaryFile("r", suffix=".count") as count:
        # Preloaded into the converter alone: /usr/bin/time would write its own count over it.
        counted = ["env", f"LD_PRELOAD={allocator}",
                   f"KORVANE_ALLOCATION_COUNT_FILE={count.name}"] + command
        if run_once(counted, cap_seconds) is None:
            return None
        text = count.read().strip()
        return int(text) if text else None


def measure(command, cap_seconds):
    """Returns (median seconds, run count, peak kilobytes, median processor seconds), or None
    when over the cap."""
    first = run_once(command, cap_seconds)
    if first is None:
        return None
    if first[0] >= VERY_SLOW_SECONDS:
        runs = ONE_RUN
    elif first[0] >= SLOW_SECONDS:
        runs = SOME_RUNS
    else:
        runs = MANY_RUNS
    results = [first] + [run_once(command, cap_seconds) for _ in range(runs - 1)]
    if any(result is None for result in results):
        return None
    return (statistics.median(r[0] for r in results), len(results),
            max(r[1] for r in results), statistics.median(r[2] for r in results))


def describe_machine():
    model = "unknown processor"
    try:
        with open("/proc/cpuinfo") as cpuinfo:
            for line in cpuinfo:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{os.cpu_count()} cores ({len(os.sched_getaffinity(0))} usable), {model}"


def format_time(result, cap_seconds):
    if result is None:
        return f"> {cap_seconds:.0f} s (cap)"
    seconds, runs = result[0], result[1]
    return f"{seconds:.3f} s ({runs}x)"


def format_processor_time(result):
    return "-" if result is None else f"{result[3]:.3f} s"


def format_per_shape(allocations, shapes):
    return "-" if allocations is None else f"{allocations / shapes:.1f}"


def format_ratio(result, floor):
    if result is None or floor is None or floor[0] <= 0:
        return "-"
    return f"{result[0] / floor[0]:.2f}"


def print_table(header, rows):
    widths = [max(len(row[k]) for row in rows + [header]) for k in range(len(header))]
    line = lambda cells: "| " + " | ".join(c.ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print(line(row))


def generate(arguments, layout, count):
    svg = os.path.join(arguments.dir, f"{layout}-{count}.svg")
    subprocess.run([arguments.generator, layout, str(count), str(SEED), svg], check=True)
    return svg


def count_triangles(svg):
    ldr = svg[:-len(".svg")] + ".ldr"
    if not os.path.exists(ldr):
        return "-"
    with open(ldr, "rb") as output:
        return str(sum(1 for _ in output))


def measure_floor(arguments, svg):
    return measure(["taskset", "-c", ONE_CORE, arguments.floor, svg, "1"], arguments.cap)


def measure_costly(arguments):
    """The costly small inputs, each against the baseline's cost per byte."""
    svg = generate(arguments, *BASELINE)
    baseline = measure([arguments.binary, svg], arguments.cap)
    baseline_per_byte = baseline[0] / os.path.getsize(svg)
    header = ("input", "shapes", "bytes", "triangles", "all cores", "x baseline per byte",
              "2 cores", "peak MB")
    rows = [(BASELINE[0] + " (baseline)", str(BASELINE[1]), str(os.path.getsize(svg)),
             count_triangles(svg), format_time(baseline, arguments.cap), "1.0", "-",
             f"{baseline[2] / 1024:.0f}")]
    for layout, count in COSTLY:
        svg = generate(arguments, layout, count)
        size = os.path.getsize(svg)
        every = measure([arguments.binary, svg], arguments.cap)
        two = None
        if every is not None:
            two = measure(["taskset", "-c", TWO_CORES, arguments.binary, svg], arguments.cap)
        per_byte = "-" if every is None else f"{every[0] / size / baseline_per_byte:.1f}"
        peaks = [r[2] for r in (every, two) if r is not None]
        rows.append((layout, str(count), str(size), count_triangles(svg),
                     format_time(every, arguments.cap), per_byte,
                     format_time(two, arguments.cap),
                     f"{max(peaks) / 1024:.0f}" if peaks else "-"))
    print("\nSmall inputs that cost a lot (target: within 100 times the baseline's cost per byte,"
          " or 2 s):")
    print_table(header, rows)


# Interleaved pairs of runs, the converter and the same without the written mesh's cleaning.
CLEANING_PAIRS = 5


def measure_cleaning(arguments, layouts, count):
    """What the written mesh's cleaning costs: the median ratio, pair by pair, of each
    layout's run to the same run without it, in both readings."""
    output = os.path.join(arguments.dir, "cleaning.ldr")
    rows = []
    for layout in layouts:
        svg = os.path.join(arguments.dir, f"{layout}-{count}.svg")
        for reading in ([], ["--full-svg"]):
            walls, processors = [], []
            for _ in range(CLEANING_PAIRS):
                cleaned = run_once([arguments.binary] + reading + ["-o", output, svg],
                                   arguments.cap)
                uncleaned = run_once([arguments.uncleaned] + reading + ["-o", output, svg],
                                     arguments.cap)
                if cleaned is None or uncleaned is None or uncleaned[0] <= 0 or uncleaned[2] <= 0:
                    break
                walls.append(cleaned[0] / uncleaned[0])
                processors.append(cleaned[2] / uncleaned[2])
            ratio = lambda values: f"{statistics.median(values):.2f}" if values else "-"
            rows.append((layout, str(count), " ".join(reading) or "default", ratio(walls),
                         ratio(processors)))
    print(f"\nThe written mesh's cleaning: each run over the same without it (median of "
          f"{CLEANING_PAIRS} interleaved pairs, all cores):")
    print_table(("layout", "shapes", "reading", "wall x", "CPU x"), rows)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--floor", required=True,
                        help="the floor program: reading and triangulation only")
    parser.add_argument("--dir", required=True)
    parser.add_argument("--allocator", help="the counting allocator to preload for one run")
    parser.add_argument("--cap", type=float, default=DEFAULT_CAP_SECONDS,
                        help="seconds after which one run is stopped")
    parser.add_argument("--counts", default=",".join(map(str, COUNTS)))
    parser.add_argument("--layouts", default=",".join(LAYOUTS))
    parser.add_argument("--uncleaned",
                        help="the converter without the written mesh's cleaning, to compare with")
    parser.add_argument("--skip-costly", action="store_true",
                        help="leave out the table of costly small inputs")
    arguments = parser.parse_args()
    os.makedirs(arguments.dir, exist_ok=True)
    counts = [int(c) for c in arguments.counts.split(",")]
    layouts = arguments.layouts.split(",")

    print(f"Machine: {describe_machine()}")
    header = ("layout", "shapes", "SVG MB", "triangles", "floor (1 thread)", "all cores",
              "CPU", "x floor", "2 cores", "CPU", "x floor", "peak MB", "peak B/B",
              "allocs/shape")
    rows = []
    medians = {}
    for layout in layouts:
        capped = False
        for count in counts:
            svg = generate(arguments, layout, count)
            command = [arguments.binary, svg]
            floor = measure_floor(arguments, svg)
            allocations = None
            if capped:  # a smaller drawing of this layout already hit the cap
                every, two = None, None
            else:
                every = measure(command, arguments.cap)
                two = None
                if every is not None:  # two cores cannot beat the cap that all cores missed
                    two = measure(["taskset", "-c", TWO_CORES] + command, arguments.cap)
                    allocations = count_allocations(command, arguments.cap, arguments.allocator)
            capped = capped or every is None or two is None
            triangles = count_triangles(svg) if every is not None else "-"
            peaks = [r[2] for r in (every, two) if r is not None]
            peak = f"{max(peaks) / 1024:.0f}" if peaks else "-"
            # Peak bytes per byte of SVG: the measure the memory target is set in.
            per_byte = f"{max(peaks) * 1024 / os.path.getsize(svg):.1f}" if peaks else "-"
            rows.append((layout, str(count), f"{os.path.getsize(svg) / 1e6:.1f}", triangles,
                         format_time(floor, arguments.cap), format_time(every, arguments.cap),
                         format_processor_time(every), format_ratio(every, floor),
                         format_time(two, arguments.cap), format_processor_time(two),
                         format_ratio(two, floor), peak, per_byte,
                         format_per_shape(allocations, count)))
            medians[(layout, count)] = (every, two)

    print_table(header, rows)

    print("\nMedian time of each count over the one before (tenfold counts: 10 = linear):")
    for layout in layouts:
        for small, large in zip(counts, counts[1:]):
            pairs = []
            for label, k in (("all cores", 0), ("2 cores", 1)):
                a, b = medians[(layout, small)][k], medians[(layout, large)][k]
                if a is not None and b is not None and a[0] > 0:
                    pairs.append(f"{label} x{b[0] / a[0]:.1f}")
                else:
                    pairs.append(f"{label} n/a")
            print(f"  {layout} {small} -> {large}: " + ", ".join(pairs))

    if arguments.uncleaned:
        measure_cleaning(arguments, layouts, counts[-1])

    if not arguments.skip_costly:
        measure_costly(arguments)


if __name__ == "__main__":
    main()
