"""How often a new picture replaces the last one in a real window (Xvfb),
at a speed far beyond any default: it must stay at three a second or below.

    /usr/bin/python3 bench/picture_rate.py build/full/prismo [speed] [seconds]
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from support import clean_env, pictures_in  # noqa: E402
from xserver import Cleanups, XServer, start_xterm  # noqa: E402


def main():
    program = os.path.abspath(sys.argv[1])
    speed = sys.argv[2] if len(sys.argv) > 2 else "max"
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 6
    folder = tempfile.mkdtemp(prefix="prismo-rate-")
    owner = Cleanups()
    x = XServer(owner)
    env = clean_env(PRISMO_SPEED=speed, PRISMO_SAVE=folder)
    term, terminal = start_xterm(x, [program], env)
    try:
        time.sleep(1)
        x.key(terminal, "space")
        name = os.path.basename(program)
        window = x.find_window(name)
        time.sleep(1)
        saved = lambda: len(pictures_in(folder))  # noqa: E731
        first, start = saved(), time.monotonic()
        time.sleep(seconds)
        count = saved() - first
        elapsed = time.monotonic() - start
        print("%s at PRISMO_SPEED=%s in a window: %d pictures in %.1f s, %.2f a second"
              % (name, speed, count, elapsed, count / elapsed))
        x.key(window, "Escape")
    finally:
        time.sleep(0.5)
        term.terminate()
        owner.run()
        shutil.rmtree(folder, True)


if __name__ == "__main__":
    main()
