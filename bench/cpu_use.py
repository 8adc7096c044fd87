"""CPU use of a program in a real window under Xvfb, started from an xterm:
while waiting at the title, while drawing at the default speed, and while
paused. Prints one line a state, as a share of one core.

    /usr/bin/python3 bench/cpu_use.py build/full/prismo [seconds]
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xserver import Cleanups, XServer, start_xterm  # noqa: E402


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def child_pid(program):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        found = subprocess.run(["pgrep", "-n", "-f", "^" + program], capture_output=True,
                               text=True).stdout.split()
        if found:
            return int(found[0])
        time.sleep(0.1)
    raise RuntimeError("program did not start")


def measure(pid, seconds):
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)


def main():
    program = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    owner = Cleanups()
    x = XServer(owner)
    env = {k: v for k, v in os.environ.items() if not k.startswith("PRISMO_")}
    term, terminal = start_xterm(x, [program], env)
    try:
        pid = child_pid(program)
        time.sleep(1)
        name = os.path.basename(program)
        print("%s at the title: %.1f%% of one core" % (name, 100 * measure(pid, seconds)))
        x.key(terminal, "space")
        window = x.find_window(name)
        time.sleep(1)
        print("%s drawing in a window: %.1f%% of one core" % (name, 100 * measure(pid, seconds)))
        x.key(window, "p")
        time.sleep(1)
        print("%s paused: %.1f%% of one core" % (name, 100 * measure(pid, seconds)))
        x.key(window, "space", "Escape")
    finally:
        time.sleep(0.5)
        term.terminate()
        owner.run()


if __name__ == "__main__":
    main()
