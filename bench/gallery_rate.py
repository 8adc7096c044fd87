"""How fast a headless run makes a gallery: figures saved a second at full
speed, on every processor the run may use and on one alone, each the median
of several runs with the same clock. Prints one line, the summary that
./dev.sh bench ends with.

    /usr/bin/python3 bench/gallery_rate.py build/full/prismo [figures] [runs]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from support import clean_env  # noqa: E402


def rate(program, figures, processors):
    folder = tempfile.mkdtemp(prefix="prismo-gallery-")
    try:
        env = clean_env(PRISMO_DISPLAY="headless", PRISMO_SPEED="max", PRISMO_SAVE=folder,
                        PRISMO_FIGURES=str(figures), PRISMO_CLOCK="10:00:00.00")
        start = time.monotonic()
        done = subprocess.run([program], input=b" ", stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, env=env,
                              preexec_fn=lambda: os.sched_setaffinity(0, processors))
        elapsed = time.monotonic() - start
        saved = len([n for n in os.listdir(folder) if n.endswith(".png")])
        if done.returncode != 0 or saved != figures:
            raise SystemExit("%s: status %d, %d of %d pictures saved: %s"
                             % (program, done.returncode, saved, figures,
                                done.stderr.decode(errors="replace")))
        return figures / elapsed
    finally:
        shutil.rmtree(folder, True)


def main():
    program = os.path.abspath(sys.argv[1])
    figures = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    every = sorted(os.sched_getaffinity(0))
    all_cores, one_core = [], []
    for _ in range(runs):  # side by side, so that both meet the same load
        all_cores.append(rate(program, figures, every))
        one_core.append(rate(program, figures // 2, every[:1]))
    print("gallery: %.0f figures/s with saving on all cores, %.0f on one core"
          % (statistics.median(all_cores), statistics.median(one_core)))


if __name__ == "__main__":
    main()
