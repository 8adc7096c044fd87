"""CPU use of a program drawing in a terminal (tmux, no desktop) at the
default speed, in block symbols of direct colour, at 80x25, 200x60 and
400x120 cells, the same figures each time (a fixed clock): after the
title, rounds of drawing, each state's figure the median of its rounds;
CPU is the program's own (user and system time) as a share of one core,
bytes what it wrote to the terminal a second. Ends with the summary line:

    terminal CPU while drawing: <A>% at 80x25, <B>% at 200x60 (symbols)

    /usr/bin/python3 bench/terminal_cpu.py build/full/prismo [--span S] [--rounds N]
"""
import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from support import Tmux, clean_env, wait_until  # noqa: E402

SIZES = [(80, 25), (200, 60), (400, 120)]
# Time for the drawing to take hold after the key at the title.
SETTLE = 1.0
# The same figures for every program and size measured.
CLOCK = "10:20:30.45"


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def written(pid):
    with open("/proc/%d/io" % pid) as f:
        for line in f:
            if line.startswith("wchar:"):
                return int(line.split()[1])
    return 0


def measure(pid, seconds):
    """(share of a core, bytes a second) over the next seconds."""
    cpu, out, start = cpu_seconds(pid), written(pid), time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    return (cpu_seconds(pid) - cpu) / elapsed, (written(pid) - out) / elapsed


def run(program, size, span, rounds):
    env = clean_env(DISPLAY="", WAYLAND_DISPLAY="", XDG_RUNTIME_DIR="", PRISMO_TERMINAL="symbols",
                    PRISMO_CLOCK=CLOCK, COLORTERM="truecolor")
    term = Tmux("exec " + program, env=env, width=size[0], height=size[1])
    try:
        pid = int(term.tmux("display-message", "-p", "#{pane_pid}").strip())
        if not term.wait_for(lambda s: any("R A Z E D I D U R E Z O" in line for line in s), 30):
            raise SystemExit("%s: no title at %dx%d" % (program, size[0], size[1]))
        term.send("x")
        if not wait_until(lambda: "R A Z E" not in "\n".join(term.screen()), 10):
            raise SystemExit("%s: no picture at %dx%d" % (program, size[0], size[1]))
        time.sleep(SETTLE)
        results = [measure(pid, span) for _ in range(rounds)]
        return (statistics.median(r[0] for r in results),
                statistics.median(r[1] for r in results))
    finally:
        term.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--span", type=float, default=5, help="seconds of each measurement")
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    shares = []
    for size in SIZES:
        share, rate = run(program, size, args.span, args.rounds)
        shares.append(share)
        print("%dx%d: %.2f%% of a core, %.0f bytes/s" % (size[0], size[1], 100 * share, rate))
    print("terminal CPU while drawing: %.1f%% at 80x25, %.1f%% at 200x60 (symbols)"
          % (100 * shares[0], 100 * shares[1]))


if __name__ == "__main__":
    main()
