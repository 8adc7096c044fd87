"""How often a new picture replaces the last one in a real window (Xvfb),
at a speed far beyond any default: it must stay at three a second or below.

    /usr/bin/python3 bench/picture_rate.py build/full/prismo [speed] [seconds]
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xserver import XServer  # noqa: E402


class Owner:
    def __init__(self):
        self.cleanups = []

    def addCleanup(self, f, *args):
        self.cleanups.append((f, args))


def main():
    program = os.path.abspath(sys.argv[1])
    speed = sys.argv[2] if len(sys.argv) > 2 else "max"
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 6
    folder = tempfile.mkdtemp(prefix="prismo-rate-")
    owner = Owner()
    x = XServer(owner)
    env = {k: v for k, v in os.environ.items() if not k.startswith("PRISMO_")}
    env.update(PRISMO_SPEED=speed, PRISMO_SAVE=folder)
    term = subprocess.Popen(["xterm", "-geometry", "80x25+0+0", "-T", "terminal", "-e", program],
                            env=x.env(env))
    try:
        terminal = x.find_window("terminal")
        time.sleep(1)
        x.key(terminal, "space")
        name = os.path.basename(program)
        window = x.find_window(name)
        start = time.monotonic()
        time.sleep(seconds)
        count = len(glob.glob(os.path.join(folder, "*.png")))
        elapsed = time.monotonic() - start
        print("%s at PRISMO_SPEED=%s in a window: %d pictures in %.1f s, %.2f a second"
              % (name, speed, count, elapsed, count / elapsed))
        x.key(window, "Escape")
    finally:
        time.sleep(0.5)
        term.terminate()
        for f, args in owner.cleanups:
            f(*args)
        shutil.rmtree(folder, True)


if __name__ == "__main__":
    main()
