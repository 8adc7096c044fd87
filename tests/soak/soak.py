"""A long run that must not grow: a program draws at full speed and saves
every figure; its resident memory and its open files are looked at once the
first figure is saved and again at the end, each time while it is paused
(so never in the middle of writing a picture), and must be the same.

    /usr/bin/python3 tests/soak/soak.py build/full/prismo [--seconds N | --figures N] [--window]

Headless by default; --window draws in a real window under a private Xvfb.
Keys go in through a pipe held open: a space to begin, P to pause, a space
to go on, ESC to end. Saved pictures are thinned out as the run goes, so a
long run does not fill the disk. Prints the figures and ends with status 1
when the run grew.
"""
import argparse
import fcntl
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from support import clean_env, pictures_in, wait_until  # noqa: E402

# Resident memory may differ by this much between the two looks, in kB (16
# pages). The figures drawn in between need no memory of their own
# (bench/allocations.sh checks that nothing is allocated while drawing), but
# every saved picture allocates and frees the PNG writer's buffers, and the C
# library may trim or keep the top of its heap depending on where the last
# free left it; in a window the GL driver's threads keep buffers of their own.
# Runs so far came out equal to the page. A leak of 100 bytes a figure
# passes this for about 650 figures: a short run finds leaks of a few
# hundred bytes a figure, a long run (./dev.sh soak long) far smaller ones.
RSS_TOLERANCE_KB = 64

# Where a process sleeps when it waits for a key or rests between pictures:
# poll, ppoll, select, pselect6, nanosleep, clock_nanosleep, epoll_wait,
# epoll_pwait (x86-64 numbers).
WAITING_SYSCALLS = {7, 271, 23, 270, 35, 230, 232, 281}


def waiting(pid):
    """True while the process sleeps in a wait, not drawing or saving."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        with open("/proc/%d/syscall" % pid) as f:
            call = f.read().split()[0]
    except (OSError, IndexError):
        return False
    return state == "S" and call.isdigit() and int(call) in WAITING_SYSCALLS


def unread(pipe):
    """Bytes written into the pipe that the program has not read yet."""
    return struct.unpack("i", fcntl.ioctl(pipe.fileno(), termios.FIONREAD, b"\0\0\0\0"))[0]


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS for %d" % pid)


def open_files(pid):
    """Every open descriptor with what it refers to."""
    folder = "/proc/%d/fd" % pid
    files = {}
    for fd in os.listdir(folder):
        try:
            files[int(fd)] = os.readlink(os.path.join(folder, fd))
        except OSError:
            pass
    return files


class Run:
    def __init__(self, program, window):
        self.name = os.path.basename(program)
        self.folder = tempfile.mkdtemp(prefix="prismo-soak-")
        self.owner = None
        env = clean_env(PRISMO_SPEED="max", PRISMO_SAVE=self.folder)
        if window:
            from xserver import Cleanups, XServer
            self.owner = Cleanups()
            self.x = XServer(self.owner)
            env = self.x.env(env)
        else:
            env["PRISMO_DISPLAY"] = "headless"
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE,
                                        stdout=subprocess.DEVNULL, stderr=self.errors, env=env)
        self.highest = 0
        self.send(b" ")
        if window and self.x.find_window(self.name, alive=self.process) is None:
            self.fail("no window opened")

    def send(self, keys):
        self.process.stdin.write(keys)
        self.process.stdin.flush()

    def fail(self, why):
        self.process.kill()
        self.process.wait()
        self.errors.seek(0)
        raise SystemExit("%s: %s\n%s" % (self.name, why, self.errors.read().decode(errors="replace")))

    def saved(self):
        """The number of the last figure saved so far; all but the newest
        two pictures are removed."""
        numbers = sorted(int(m.group(1)) for m in
                         (re.search(r"-(\d+)\.png$", p) for p in pictures_in(self.folder))
                         if m)
        for n in numbers[:-2]:
            os.remove(os.path.join(self.folder, "%s-%05d.png" % (self.name, n)))
        if numbers:
            self.highest = max(self.highest, numbers[-1])
        return self.highest

    def wait_until(self, condition, what, timeout=60):
        if not wait_until(condition, timeout, every=0.02, alive=self.process):
            if self.process.poll() is not None:
                self.fail("ended while %s (status %d)" % (what, self.process.returncode))
            self.fail("timed out while " + what)

    def look(self):
        """Pauses the drawing, notes memory and open files, goes on."""
        self.send(b"P")
        self.wait_until(lambda: unread(self.process.stdin) == 0 and waiting(self.process.pid),
                        "pausing")
        pid = self.process.pid
        seen = (resident_kb(pid), open_files(pid))
        self.send(b" ")
        return seen

    def end(self):
        self.send(b"\x1b")
        self.process.stdin.close()
        status = self.process.wait(60)
        if status != 0:
            self.fail("ended with status %d" % status)
        shutil.rmtree(self.folder, True)
        if self.owner:
            self.owner.run()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--figures", type=int, help="run until this many are saved")
    parser.add_argument("--window", action="store_true")
    args = parser.parse_args()

    run = Run(os.path.abspath(args.program), args.window)
    run.wait_until(lambda: run.saved() >= 1, "drawing the first figure")
    first_rss, first_files = run.look()
    start = time.monotonic()
    if args.figures:
        run.wait_until(lambda: run.saved() >= args.figures, "drawing",
                       timeout=float("inf"))
    else:
        while time.monotonic() - start < args.seconds:
            if run.process.poll() is not None:
                run.fail("ended early (status %d)" % run.process.returncode)
            run.saved()
            time.sleep(min(1.0, args.seconds))
    last_rss, last_files = run.look()
    seconds = time.monotonic() - start
    figures = run.saved()
    run.end()

    where = "in a window" if args.window else "headless"
    print("%s %s: %d figures saved in %.0f s; resident %d kB first, %d kB last; "
          "%d open files first, %d last"
          % (run.name, where, figures, seconds, first_rss, last_rss, len(first_files),
             len(last_files)))
    grew = []
    if last_files != first_files:
        grew.append("open files differ: %s then %s" % (first_files, last_files))
    if last_rss - first_rss > RSS_TOLERANCE_KB:
        grew.append("resident memory grew by %d kB (at most %d allowed)"
                    % (last_rss - first_rss, RSS_TOLERANCE_KB))
    if figures < 2:
        grew.append("too few figures to tell")
    for why in grew:
        print("%s: %s" % (run.name, why))
    return 1 if grew else 0


if __name__ == "__main__":
    sys.exit(main())
