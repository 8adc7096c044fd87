"""What the run meets around it that it did not choose: standard
descriptors closed at its start, a terminal that sends a key's sequence in
parts with the program held up between them, one that stops reading, any
signal that ends it."""
import fcntl
import concurrent.futures
import os
import resource
import select
import signal
import struct
import subprocess
import termios
import threading
import time
import unittest

from support import PaneRun, binary, clean_env, pictures_in, temp_dir, wait_until
from test_saving_faults import folder_problems


def closing(descriptors):
    return lambda: [os.close(fd) for fd in descriptors]


class ClosedStandardDescriptors(unittest.TestCase):
    def test_a_closed_standard_descriptor_is_held_by_dev_null_and_pictures_stay_whole(self):
        # Each closed one would otherwise be the number the next file opened
        # gets: a picture's partial file, then written into as the terminal.
        for closed in [(1,), (2,), (1, 2)]:
            with self.subTest(closed=closed):
                folder = temp_dir(self)
                child = subprocess.Popen(
                    [binary("prismo")], stdin=subprocess.PIPE,
                    stdout=None if 1 in closed else subprocess.DEVNULL,
                    stderr=None if 2 in closed else subprocess.DEVNULL,
                    preexec_fn=closing(closed),
                    env=clean_env(PRISMO_DISPLAY="headless", PRISMO_SAVE=folder,
                                  PRISMO_FIGURES="100000"))
                self.addCleanup(child.kill)
                child.stdin.write(b" ")
                child.stdin.flush()
                self.assertTrue(wait_until(lambda: pictures_in(folder), alive=child))
                held = {fd: os.readlink("/proc/%d/fd/%d" % (child.pid, fd))
                        if os.path.exists("/proc/%d/fd/%d" % (child.pid, fd)) else None
                        for fd in closed}
                child.stdin.write(b"\x1b")
                child.stdin.close()
                self.assertEqual(child.wait(timeout=60), 0)
                self.assertEqual(held, {fd: "/dev/null" for fd in closed})
                self.assertEqual(folder_problems(folder), [])


class Pty:
    """A program in a pseudo-terminal of its own, 80x25, its screen read as
    it comes."""

    def __init__(self, test, program, **settings):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

        def own_terminal():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.child = subprocess.Popen([binary(program)], stdin=self.slave, stdout=self.slave,
                                      stderr=self.slave, preexec_fn=own_terminal,
                                      env=clean_env(TERM="xterm", **settings))
        test.addCleanup(self.close)
        self.shown = bytearray()
        self.reading = threading.Event()
        self.reading.set()
        self.idle = threading.Event()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        while True:
            if not self.reading.is_set():
                self.idle.set()
                self.reading.wait()
                self.idle.clear()
            if not select.select([self.master], [], [], 0.01)[0]:
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.shown += data

    def stall(self):
        """The terminal stops reading, with its screen's buffer full."""
        self.reading.clear()
        self.idle.wait()
        fill = os.open(os.ttyname(self.slave), os.O_WRONLY | os.O_NONBLOCK | os.O_NOCTTY)
        try:
            # The kernel moves what was written on in its own time, which
            # makes room again: filled until it stays full.
            while select.select([], [fill], [], 0.2)[1]:
                for size in (4096, 64, 1):
                    try:
                        while True:
                            os.write(fill, b"." * size)
                    except BlockingIOError:
                        pass
        finally:
            os.close(fill)

    def go_on(self):
        self.reading.set()

    def send(self, data):
        os.write(self.master, data)

    def waiting(self):
        """How many bytes sent the program has not read yet."""
        return struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0" * 4))[0]

    def close(self):
        if self.child.poll() is None:
            self.child.kill()
            self.child.wait()
        os.close(self.master)
        os.close(self.slave)


# A key's sequence cut in two, the program held up (stopped) between the
# parts for longer than a lone ESC's quiet moment: what it reads when it
# goes on was waiting, and belongs to the sequence.
SPLIT_SEQUENCES = [
    ("up_cut_after_escape", b"\x1b", b"[A"),
    ("up_cut_after_bracket", b"\x1b[", b"A"),
    ("f1_cut_after_escape", b"\x1b", b"OP"),
]


class SplitSequences(unittest.TestCase):
    def test_a_sequence_read_in_two_parts_late_is_no_escape(self):
        for name, first, rest in SPLIT_SEQUENCES:
            with self.subTest(split=name):
                term = Pty(self, "prismo", PRISMO_DISPLAY="headless")
                self.assertTrue(wait_until(lambda: b"R A Z E D" in term.shown,
                                           alive=term.child))
                term.send(b" ")
                tried = 0
                while tried < 20:
                    sent_at = time.monotonic()
                    term.send(first)
                    self.assertTrue(wait_until(lambda: term.waiting() == 0, every=0.001))
                    term.child.send_signal(signal.SIGSTOP)
                    # Only a program stopped within the quiet moment cannot
                    # have seen the terminal quiet; a later stop proves
                    # nothing either way, and the run is begun again.
                    late = time.monotonic() - sent_at >= 0.04
                    term.send(rest)
                    time.sleep(0.05)  # the terminal's pause, longer than the quiet moment
                    term.child.send_signal(signal.SIGCONT)
                    self.assertTrue(wait_until(lambda: term.waiting() == 0, alive=term.child,
                                               every=0.001) or late, "the run ended by itself")
                    if late:
                        break
                    tried += 1
                if tried < 20:
                    continue  # a late stop: not counted
                self.assertIsNone(term.child.poll(), "the run ended by itself")


class StalledTerminal(unittest.TestCase):
    def test_a_terminal_that_stops_reading_holds_no_gallery_up(self):
        folder = temp_dir(self)
        term = Pty(self, "prismo", PRISMO_DISPLAY="headless", PRISMO_SAVE=folder,
                   PRISMO_FIGURES="100000")
        self.assertTrue(wait_until(lambda: b"R A Z E D" in term.shown, alive=term.child))
        term.send(b" ")
        self.assertTrue(wait_until(lambda: b"saved " in term.shown, alive=term.child))
        term.stall()
        stalled_at = len(pictures_in(folder))
        # Far more pictures than come between two progress lines.
        self.assertTrue(wait_until(lambda: len(pictures_in(folder)) >= stalled_at + 1000,
                                   alive=term.child),
                        "%d saved after the stall" % (len(pictures_in(folder)) - stalled_at))
        term.go_on()
        term.send(b"\x1b")
        self.assertEqual(term.child.wait(timeout=60), 0)
        self.assertEqual(folder_problems(folder), [])


def a_dead_pid():
    """The number of a process that has ended."""
    done = subprocess.Popen(["true"])
    done.wait()
    return done.pid


class StalePartialFiles(unittest.TestCase):
    def test_partial_files_of_runs_gone_are_removed_before_saving(self):
        dead, live = a_dead_pid(), os.getpid()
        names = {
            # name: whether the run removes it
            ".prismo-00007.png.%d.part" % dead: True,
            ".vgaprism-00003.png.%d.part" % dead: True,
            ".prismo-check.%d.part" % dead: True,
            ".prismo-shot.%d.part" % dead: True,
            ".prismo-00008.png.%d.part" % live: False,  # its writer may be at work
            ".notes.%d.part" % dead: False,  # no name a saver makes
            ".prismo-00009.png.x%d.part" % dead: False,
            "prismo-00010.png.%d.part" % dead: False,  # not hidden
        }
        folder = temp_dir(self)
        for name in names:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(b"half a picture")
        done = subprocess.run([binary("prismo")], input=b" ", capture_output=True, timeout=60,
                              env=clean_env(PRISMO_DISPLAY="headless", PRISMO_SAVE=folder,
                                            PRISMO_FIGURES="1"))
        self.assertEqual(done.returncode, 0, done.stderr)
        left = set(os.listdir(folder))
        self.assertEqual({name: name not in left for name in names}, names)
        self.assertIn("prismo-00001.png", left)


def a_path_of_length(base, length):
    """A folder path under base exactly length characters long, in
    components the system takes."""
    path = base
    while len(path) < length:
        path += "/" + "d" * min(200, length - len(path) - 1)
    return path


class LongSavePath(unittest.TestCase):
    def test_a_save_folder_is_refused_at_the_start_or_every_picture_saves(self):
        # Around the longest path the system takes (4096 with its end): the
        # check's own file fits a few characters further than a picture's.
        base = temp_dir(self)
        outcomes = {}
        for length in range(4096 - 50, 4096 - 10):
            folder = a_path_of_length(base, length)
            done = subprocess.run([binary("prismo")], input=b" ", capture_output=True,
                                  timeout=60, env=clean_env(PRISMO_DISPLAY="headless",
                                                            PRISMO_SAVE=folder,
                                                            PRISMO_FIGURES="1"))
            if done.returncode == 2:
                outcome = "refused"
                self.assertNotIn(b"R A Z E D", done.stdout, length)
            elif done.returncode == 0 and os.path.exists(folder + "/prismo-00001.png"):
                outcome = "saved"
            else:
                outcome = "status %d: %r" % (done.returncode, done.stderr)
            outcomes[length] = outcome
        self.assertEqual({length: outcome for length, outcome in outcomes.items()
                          if outcome not in ("refused", "saved")}, {})
        self.assertIn("saved", outcomes.values())
        self.assertIn("refused", outcomes.values())


# Every signal whose default action ends the process, as a stray kill, a
# timer or profiler left running or a limit sends it.
ENDING_SIGNALS = [
    signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2,
    signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF, signal.SIGXCPU, signal.SIGXFSZ,
    signal.SIGTRAP, signal.SIGSYS, signal.SIGIO, signal.SIGPWR, signal.SIGSTKFLT,
    signal.SIGRTMIN, signal.SIGRTMIN + 5, signal.SIGRTMAX,
]


class EndingSignals(unittest.TestCase):
    def end_by(self, sig):
        """How a gallery run in a terminal ended when sig came mid-picture,
        and what it left in its folder."""
        folder = temp_dir(self)
        run = PaneRun(self, "prismo", PRISMO_DISPLAY="headless", PRISMO_SAVE=folder,
                      PRISMO_FIGURES="100000")
        run.wait_for_title()
        run.term.send("Space")
        wait_until(lambda: len(pictures_in(folder)) >= 2, every=0.01)
        os.kill(run.pid(), sig)
        return run.ended(), folder_problems(folder)

    def test_every_ending_signal_puts_the_terminal_back_and_leaves_whole_pictures(self):
        # The signals that dump a core dump none here.
        resource.setrlimit(resource.RLIMIT_CORE, (0, resource.getrlimit(resource.RLIMIT_CORE)[1]))
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            results = list(pool.map(self.end_by, ENDING_SIGNALS))
        for sig, (ended, problems) in zip(ENDING_SIGNALS, results):
            with self.subTest(signal=signal.Signals(sig).name if sig in iter(signal.Signals)
                              else "SIG%d" % sig):
                self.assertEqual(ended, {"status": 128 + sig, "modes_kept": True})
                self.assertEqual(problems, [])


if __name__ == "__main__":
    unittest.main()
