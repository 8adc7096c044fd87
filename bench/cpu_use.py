"""CPU use and memory of a program in a real window under Xvfb (1280x960,
twice the screen, unless --window gives another size to resize it to),
started from an xterm at the default speed: at the title, then rounds of
drawing, drawing with the window unmapped (hidden) and paused, one after
the other so that all three meet the same load; each state's figure is the
median of its rounds. CPU is the program's own (every thread's user and
system time), as a share of one core. Ends with two summary lines:

    window CPU while drawing: <C>% of a core
    window CPU at the title and paused: <T>% / <P>%

    /usr/bin/python3 bench/cpu_use.py build/full/prismo [--span S] [--rounds N] [--title S]
        [--window WxH]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from support import clean_env, wait_until  # noqa: E402
from xserver import Cleanups, XServer, start_xterm  # noqa: E402

# The program opens at the largest whole number of times the screen that
# fits the desktop: on this screen, 1280x960.
SCREEN = "1920x1080x24"
WINDOW = (1280, 960)
# Time for a change of state (a key, a window mapped) to take hold before
# it is measured.
SETTLE = 1.0


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def memory_kb(pid):
    """(VmRSS, VmHWM) in kB."""
    found = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            name, _, value = line.partition(":")
            if name in ("VmRSS", "VmHWM"):
                found[name] = int(value.split()[0])
    return found["VmRSS"], found["VmHWM"]


def program_pid(term, program):
    """The program's process: the xterm's child running it."""
    def found():
        return subprocess.run(["pgrep", "-P", str(term.pid), "-f", "^" + program],
                              capture_output=True, text=True).stdout.split()

    pids = wait_until(found, 10, every=0.1)
    if not pids:
        raise SystemExit("%s did not start in the xterm" % program)
    return int(pids[0])


def measure(pids, seconds):
    """The share of a core each of pids used over the next seconds."""
    start_cpu, start = [cpu_seconds(p) for p in pids], time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    return [(cpu_seconds(p) - c) / elapsed for p, c in zip(pids, start_cpu)]


def window_size(x, window):
    shown = x.run("xdotool", "getwindowgeometry", "--shell", window)
    if shown.returncode != 0:
        raise SystemExit("no geometry for window %s: %s" % (window, shown.stderr))
    values = dict(line.split("=", 1) for line in shown.stdout.split())
    return int(values["WIDTH"]), int(values["HEIGHT"])


def percent(share):
    return "%.1f%%" % (100 * share)


def spans(values):
    return " ".join(percent(v) for v in values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--span", type=float, default=5, help="seconds of each measurement")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--title", type=float, default=10, help="seconds at the title")
    parser.add_argument("--window", default=None, metavar="WxH",
                        help="the window resized to this size once it opens")
    args = parser.parse_args()
    wanted = tuple(int(v) for v in args.window.split("x")) if args.window else WINDOW
    program = os.path.abspath(args.program)
    name = os.path.basename(program)

    owner = Cleanups()
    x = XServer(owner, size=SCREEN)
    term, terminal = start_xterm(x, [program], clean_env())
    try:
        pid = program_pid(term, program)
        time.sleep(SETTLE)
        title = measure([pid], args.title)[0]
        x.key(terminal, "space")
        window = x.find_window(name)
        if window is None:
            raise SystemExit("%s: no window after a key at the title" % name)
        size = window_size(x, window)
        if size != WINDOW:
            raise SystemExit("%s: the window is %dx%d, not %dx%d: the numbers would not compare"
                             % ((name,) + size + WINDOW))
        if wanted != size:
            x.run("xdotool", "windowsize", "--sync", window, str(wanted[0]), str(wanted[1]))
            size = window_size(x, window)
            if size != wanted:
                raise SystemExit("%s: the window stayed %dx%d, not %dx%d"
                                 % ((name,) + size + wanted))
        drawing, server, hidden, paused, rss, hwm = [], [], [], [], [], []
        for _ in range(args.rounds):
            time.sleep(SETTLE)
            program_share, server_share = measure([pid, x.process.pid], args.span)
            drawing.append(program_share)
            server.append(server_share)
            now_rss, now_hwm = memory_kb(pid)
            rss.append(now_rss)
            hwm.append(now_hwm)

            x.run("xdotool", "windowunmap", "--sync", window)
            time.sleep(SETTLE)
            hidden.append(measure([pid], args.span)[0])
            x.run("xdotool", "windowmap", "--sync", window)

            x.key(window, "p")
            time.sleep(SETTLE)
            paused.append(measure([pid], args.span)[0])
            x.key(window, "space")
        x.key(window, "Escape")
    finally:
        time.sleep(0.5)
        term.terminate()
        owner.run()

    print("%s in a %dx%d window on a %s Xvfb screen, medians of %d rounds of %g s:"
          % ((name,) + wanted + (SCREEN.rsplit("x", 1)[0], args.rounds, args.span)))
    def row(label, values):
        print("  %-30s %6s   (%s)" % (label, percent(statistics.median(values)), spans(values)))

    row("at the title (%g s once)" % args.title, [title])
    row("drawing", drawing)
    row("the X server while it draws", server)
    row("drawing, the window unmapped", hidden)
    row("paused", paused)
    print("  %-30s VmRSS %.1f MB, VmHWM %.1f MB (the largest of %d looks)"
          % ("resident while drawing", max(rss) / 1024, max(hwm) / 1024, len(rss)))
    print("window CPU while drawing: %s of a core" % percent(statistics.median(drawing)))
    print("window CPU at the title and paused: %s / %s"
          % (percent(title), percent(statistics.median(paused))))


if __name__ == "__main__":
    main()
