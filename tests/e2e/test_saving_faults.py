"""Saved pictures are whole or absent however the run ends, and a folder or
disk that cannot take them is refused with its reason."""
import concurrent.futures
import os
import shutil
import signal
import stat
import struct
import subprocess
import tempfile
import time
import unittest
import zlib

from support import (PaneRun, binary, clean_env, full_disk_shim, pictures_in, temp_dir,
                     wait_until)

SMALL_DISK = 240 * 1024


def png_problem(path):
    """Why the file at path is not a whole PNG, or None: every chunk there
    with a good CRC, IHDR first, IEND last at the very end, all rows in
    the compressed data."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "no PNG signature (%d bytes)" % len(data)
    pos, kinds, idat = 8, [], b""
    while pos < len(data):
        if pos + 12 > len(data):
            return "cut inside a chunk header at %d of %d bytes" % (pos, len(data))
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        end = pos + 12 + length
        if end > len(data):
            return "%s chunk cut at %d of %d bytes" % (kind, len(data), end)
        body = data[pos + 8:end - 4]
        if struct.unpack(">I", data[end - 4:end])[0] != zlib.crc32(kind + body):
            return "bad CRC in a %s chunk" % kind
        if kind == b"IHDR":
            width, height, depth = struct.unpack(">IIB", body[:9])
        elif kind == b"IDAT":
            idat += body
        kinds.append(kind)
        pos = end
    if not kinds or kinds[0] != b"IHDR":
        return "no IHDR first"
    if kinds[-1] != b"IEND":
        return "no IEND (%d bytes)" % len(data)
    inflate = zlib.decompressobj()
    rows = inflate.decompress(idat)
    if not inflate.eof or len(rows) != height * ((width * depth + 7) // 8 + 1):
        return "the compressed rows are cut"
    return None


def folder_problems(folder, besides=()):
    """Every picture in folder is whole and nothing else was left there
    (the names besides were there before the run)."""
    problems = []
    for name in sorted(set(os.listdir(folder)) - set(besides)):
        path = os.path.join(folder, name)
        if name.startswith(".") or name.endswith(".part"):
            problems.append("%s left behind" % name)
        elif name.endswith(".png") and not os.path.islink(path):
            why = png_problem(path)
            if why:
                problems.append("%s: %s" % (name, why))
    return problems


def mount_small_disk(test, folder, options):
    """A tmpfs of its own at folder, unmounted after the test; False where
    mounting is not allowed (not root, a container without the right)."""
    if os.geteuid() != 0:
        return False
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", folder],
                          capture_output=True)
    if done.returncode != 0:
        return False
    test.addCleanup(subprocess.run, ["umount", "-l", folder], capture_output=True)
    return True


def headless(program, folder, processors=None, cwd=None, **settings):
    """A headless run saving into folder; on the first processors only,
    when given (one writer a processor); started in cwd, when given."""
    mine = sorted(os.sched_getaffinity(0))
    pin = (lambda: os.sched_setaffinity(0, mine[:processors])) if processors else None
    return subprocess.run([binary(program)], input=b" ", capture_output=True, timeout=60,
                          env=clean_env(PRISMO_DISPLAY="headless", PRISMO_SAVE=folder,
                                        **settings), preexec_fn=pin, cwd=cwd)


class FullDisk(unittest.TestCase):
    def full_folder(self, way):
        """A folder with room for a few pictures only: a small tmpfs, or
        where that cannot be mounted (or way says so) the write shim."""
        folder = os.path.realpath(temp_dir(self))
        if way == "tmpfs" and mount_small_disk(self, folder, "size=%d" % SMALL_DISK):
            return folder, "tmpfs", {}
        return folder, "shim", {"LD_PRELOAD": full_disk_shim(), "FULL_DISK_DIR": folder,
                                "FULL_DISK_BYTES": str(SMALL_DISK)}

    def test_a_full_disk_keeps_whole_pictures_only_and_says_why(self):
        for program, way in [("prismo", "tmpfs"), ("vgaprism", "tmpfs"), ("prismo", "shim")]:
            folder, used, extra = self.full_folder(way)
            with self.subTest(program=program, disk=used):
                # Far more figures than fit: the disk fills up long before.
                # Two writers: with one a processor on a large machine, the
                # pictures being written at once could fill so small a disk
                # between them before any of them is whole.
                done = headless(program, folder, processors=2, PRISMO_FIGURES="200", **extra)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(folder_problems(folder), [])
                pictures = pictures_in(folder)
                self.assertGreater(len(pictures), 0, "some pictures fit")
                lines = done.stderr.decode(errors="replace").rstrip("\n").split("\n")
                self.assertEqual(len(lines), 1, lines)
                self.assertIn("%s-%05d.png" % (program, len(pictures) + 1), lines[0])
                self.assertIn(folder, lines[0])
                self.assertIn("No space left on device", lines[0])
                self.assertNotIn(b"libpng", (done.stdout + done.stderr).lower())


def sigterm_run(delay):
    """One headless run that saves without end, ended by SIGTERM delay
    seconds in: how many pictures it left and what is wrong with them or
    with how it ended."""
    folder = tempfile.mkdtemp(prefix="prismo-test-")
    try:
        child = subprocess.Popen([binary("prismo")], stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                 env=clean_env(PRISMO_DISPLAY="headless", PRISMO_SAVE=folder))
        child.stdin.write(b" ")
        child.stdin.close()
        time.sleep(delay)
        child.send_signal(signal.SIGTERM)
        with child.stderr:
            errors = child.stderr.read()
        child.wait(timeout=30)
        problems = folder_problems(folder)
        if child.returncode != -signal.SIGTERM:
            problems.append("status %d: %r" % (child.returncode, errors))
        return len(pictures_in(folder)), problems
    finally:
        shutil.rmtree(folder, True)


class Interrupted(unittest.TestCase):
    def test_sigterm_while_saving_leaves_only_whole_pictures(self):
        runs = 40
        delays = [0.05 + 0.35 * i / (runs - 1) for i in range(runs)]
        # Half the processors: other tests may be running alongside.
        workers = max(2, len(os.sched_getaffinity(0)) // 2)
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            results = list(pool.map(sigterm_run, delays))
        broken = ["%.3f s: %s" % (delay, "; ".join(problems))
                  for delay, (_, problems) in zip(delays, results) if problems]
        self.assertEqual(len(broken), 0,
                         "%d of %d runs:\n%s" % (len(broken), runs, "\n".join(broken)))
        self.assertGreater(sum(count for count, _ in results), runs, "saving was under way")

    def test_ctrl_c_in_a_gallery_run(self):
        for pictures in (1, 5):
            with self.subTest(after_pictures=pictures):
                folder = temp_dir(self)
                run = PaneRun(self, "prismo", PRISMO_DISPLAY="headless", PRISMO_SAVE=folder,
                              PRISMO_FIGURES="100000")
                run.wait_for_title()
                run.term.send("Space")
                wait_until(lambda: len(pictures_in(folder)) >= pictures, 20, every=0.01)
                self.assertGreaterEqual(len(pictures_in(folder)), pictures)
                run.term.send("C-c")
                self.assertEqual(run.ended(), {"status": 128 + signal.SIGINT, "modes_kept": True})
                self.assertEqual(folder_problems(folder), [])
                run.term.close()


# Folders the start check must refuse: each makes one inside a fresh folder
# of the test's, or gives None where this machine cannot make it.
def the_proc_filesystem(test, base):
    return "/proc"


def a_file(test, base):
    path = os.path.join(base, "pictures")
    open(path, "w").close()
    return path


def a_read_only_folder(test, base):
    path = os.path.join(base, "pictures")
    os.mkdir(path)
    if os.geteuid() != 0:
        os.chmod(path, 0o555)
        return path
    # Root writes through mode bits: only a read-only mount stops it.
    return path if mount_small_disk(test, path, "ro") else None


def a_folder_with_no_file_left(test, base):
    path = os.path.join(base, "pictures")
    os.mkdir(path)
    return path if mount_small_disk(test, path, "size=240k,nr_inodes=1") else None


def a_dangling_link(test, base):
    path = os.path.join(base, "pictures")
    os.symlink(os.path.join(base, "gone"), path)
    return path


def a_path_through_a_dangling_link(test, base):
    os.symlink(os.path.join(base, "gone"), os.path.join(base, "via"))
    return os.path.join(base, "via", "pictures")


def a_file_named_with_control_characters(test, base):
    path = os.path.join(base, "pic\x1b[2J\ntures")
    open(path, "w").close()
    return path


BAD_FOLDERS = [the_proc_filesystem, a_file, a_read_only_folder, a_folder_with_no_file_left,
               a_dangling_link, a_path_through_a_dangling_link,
               a_file_named_with_control_characters]


def shown(path):
    """A path as the messages show it (quoted, control characters escaped)."""
    text = path.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return '"%s"' % text.replace("\x1b", "\\x1b")


class StartCheck(unittest.TestCase):
    def test_a_folder_that_cannot_take_pictures_stops_the_run_before_the_title(self):
        for make in BAD_FOLDERS:
            with self.subTest(folder=make.__name__):
                folder = make(self, os.path.realpath(temp_dir(self)))
                if folder is None:
                    self.skipTest("cannot be made on this machine")
                done = headless("prismo", folder)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stdout, b"", "stopped before the title")
                text = done.stderr.decode()
                self.assertEqual(text.count("\n"), 1, text)
                self.assertTrue(text.startswith("prismo: PRISMO_SAVE=%s is not usable: "
                                                % shown(folder)), text)
                self.assertNotIn("\x1b", text)

    def test_usable_folders_are_taken_and_the_check_leaves_nothing(self):
        def missing(base):
            return os.path.join(base, "new")

        def missing_with_its_parents(base):
            return os.path.join(base, "a", "b", "c")

        def relative_with_its_parents(base):
            return os.path.join("a", "b", "c")  # the run starts in base

        def missing_below_a_link(base):
            os.mkdir(os.path.join(base, "real"))
            os.symlink(os.path.join(base, "real"), os.path.join(base, "link"))
            return os.path.join(base, "link", "new", "er")

        def a_link_to_a_folder(base):
            os.mkdir(os.path.join(base, "real"))
            os.symlink(os.path.join(base, "real"), os.path.join(base, "link"))
            return os.path.join(base, "link")

        def mode_555_as_root(base):
            # Root may write there all the same, so saving works.
            if os.geteuid() != 0:
                return None
            path = os.path.join(base, "locked")
            os.mkdir(path, 0o555)
            return path

        for make in (missing, missing_with_its_parents, relative_with_its_parents,
                     missing_below_a_link, a_link_to_a_folder, mode_555_as_root):
            with self.subTest(folder=make.__name__):
                base = temp_dir(self)
                folder = make(base)
                if folder is None:
                    self.skipTest("only root writes there")
                done = headless("prismo", folder, cwd=base, PRISMO_FIGURES="2")
                self.assertEqual(done.returncode, 0, done.stderr)
                folder = os.path.join(base, folder)
                self.assertEqual(len(pictures_in(folder)), 2)
                self.assertEqual(folder_problems(folder), [])


def pictures_of_a_run(test, processors, **settings):
    """The contents of the pictures a headless run saved, in the order of
    their numbers, run on the given processors only."""
    folder = temp_dir(test)
    done = subprocess.run([binary("prismo")], input=b" ", capture_output=True, timeout=120,
                          preexec_fn=lambda: os.sched_setaffinity(0, processors),
                          env=clean_env(PRISMO_DISPLAY="headless", PRISMO_SPEED="max",
                                        PRISMO_SAVE=folder, **settings))
    test.assertEqual(done.returncode, 0, done.stderr)
    test.assertEqual(folder_problems(folder), [])
    names = sorted(os.listdir(folder))
    contents = []
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            contents.append(f.read())
    return names, contents


class Numbering(unittest.TestCase):
    def test_pictures_take_their_numbers_in_the_order_the_figures_finished(self):
        # Written side by side on every processor, or one after another on
        # one: the same pictures under the same numbers, none missing.
        every = sorted(os.sched_getaffinity(0))
        settings = dict(PRISMO_CLOCK="12:34:56.78", PRISMO_FIGURES="150")
        names, side_by_side = pictures_of_a_run(self, every, **settings)
        self.assertEqual(names, ["prismo-%05d.png" % n for n in range(1, 151)])
        _, one_by_one = pictures_of_a_run(self, every[:1], **settings)
        self.assertEqual(len(set(side_by_side)), 150, "each figure its own picture")
        self.assertTrue(side_by_side == one_by_one, "the same pictures in the same order")

    def test_esc_during_a_gallery_run_ends_it_with_every_picture_whole_and_numbered(self):
        folder = temp_dir(self)
        run = PaneRun(self, "prismo", PRISMO_DISPLAY="headless", PRISMO_SAVE=folder)
        run.wait_for_title()
        run.term.send("Space")
        wait_until(lambda: len(pictures_in(folder)) >= 20, 20, every=0.01)
        run.term.send("Escape")
        self.assertEqual(run.ended(), {"status": 0, "modes_kept": True})
        self.assertEqual(folder_problems(folder), [])
        names = [os.path.basename(p) for p in pictures_in(folder)]
        self.assertGreaterEqual(len(names), 20)
        self.assertEqual(names, ["prismo-%05d.png" % n for n in range(1, len(names) + 1)])
        run.term.close()

    def test_names_already_taken_are_skipped_and_left_alone(self):
        folder = temp_dir(self)
        path = lambda n: os.path.join(folder, "prismo-%05d.png" % n)  # noqa: E731
        with open(path(1), "wb") as f:
            f.write(b"not a picture")
        os.symlink(os.path.join(folder, "victim"), path(2))  # leads nowhere
        os.symlink(path(1), path(4))
        done = headless("prismo", folder, PRISMO_FIGURES="3")
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(path(1), "rb") as f:
            self.assertEqual(f.read(), b"not a picture")
        self.assertTrue(os.path.islink(path(2)) and os.path.islink(path(4)))
        self.assertFalse(os.path.exists(os.path.join(folder, "victim")))
        for n in (3, 5, 6):
            self.assertTrue(stat.S_ISREG(os.lstat(path(n)).st_mode), n)
            self.assertIsNone(png_problem(path(n)), n)
        self.assertFalse(os.path.lexists(path(7)))
        self.assertEqual(folder_problems(folder, besides=["prismo-00001.png"]), [])


if __name__ == "__main__":
    unittest.main()
