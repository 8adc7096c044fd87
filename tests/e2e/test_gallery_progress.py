"""A headless gallery run in a real terminal (tmux) shows how far it is on
the bottom row, leaves every title cell and the cursor as they were, and
leaves no trace of the line however it ends."""
import os
import re
import signal
import time
import unittest
import unicodedata

from support import PaneRun, full_disk_shim, pictures_in, temp_dir, title_texts

# The folder quoted, up to where the line is cut.
PROGRESS = re.compile(r'^saved (\d+) of (\d+) to (".*?)\s*$')

# Each edition's prompt and where its cursor stands after the title (row,
# column from 0).
EDITIONS = {
    "prismo": ("any key to begin/resume...", (17, 54)),
    "vgaprism": ("any key to begin/resume:", (18, 0)),
}

# Room for a few pictures only.
SMALL_DISK = 240 * 1024


def read_or_nothing(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


def cells(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def progress_in(screen, rows):
    match = PROGRESS.match(screen[rows - 1])
    return int(match.group(1)) if match else None


def shows_progress(screen):
    return any(re.search(r"saved \d+ of", line) for line in screen)


class Gallery:
    """One gallery run in a pane of its own, and the title as it stood before
    the first key."""

    def __init__(self, test, program, size=(80, 25), folder=None, preload=None, **settings):
        self.test, self.program, self.rows = test, program, size[1]
        self.folder = folder or os.path.join(temp_dir(test), "gallery")
        self.run = PaneRun(test, program, size=size, preload=preload, PRISMO_DISPLAY="headless",
                           PRISMO_SAVE=self.folder, **settings)
        prompt, self.title_cursor = EDITIONS[program]
        texts = title_texts(prompt)
        whole = self.run.term.wait_for(lambda s: all(
            s[row - 1][column - 1:column - 1 + len(text)] == text for row, column, text in texts))
        test.assertTrue(whole, self.run.term.screen())
        test.assertTrue(self.run.term.wait_for(
            lambda s: self.run.term.cursor()[:2] == self.title_cursor), self.run.term.cursor())
        self.title = self.run.term.screen()[:self.rows]
        test.assertEqual(self.title[self.rows - 1].strip(), "")
        self.run.term.send("Space")

    def wait_for_progress(self, at_least=1):
        """The bottom row once it shows at least that many pictures saved,
        checking the title and the cursor as it goes."""
        term = self.run.term
        found = term.wait_for(lambda s: (progress_in(s, self.rows) or 0) >= at_least, 20)
        screen = term.screen()[:self.rows]
        self.test.assertTrue(found, screen)
        self.check_title_kept(screen)
        return screen[self.rows - 1]

    def check_title_kept(self, screen):
        self.test.assertEqual(screen[:self.rows - 1], self.title[:self.rows - 1])
        self.test.assertEqual(self.run.term.cursor()[:2], self.title_cursor)


class WhileSaving(unittest.TestCase):
    def test_the_bottom_row_counts_the_pictures_and_the_title_stays(self):
        for program, size in [("prismo", (80, 25)), ("vgaprism", (80, 25)),
                              ("prismo", (100, 40))]:
            with self.subTest(program=program, size=size):
                gallery = Gallery(self, program, size=size, PRISMO_FIGURES="1000",
                                  PRISMO_SPEED="2000000")
                first = PROGRESS.match(gallery.wait_for_progress())
                self.assertEqual(first.group(2, 3), ("1000", '"%s"' % gallery.folder))
                count = int(first.group(1))
                self.assertLessEqual(count, len(pictures_in(gallery.folder)))
                later = PROGRESS.match(gallery.wait_for_progress(count + 2))
                self.assertLessEqual(int(later.group(1)), len(pictures_in(gallery.folder)))
                gallery.run.term.send("Escape")
                self.assertEqual(gallery.run.ended(), {"status": 0, "modes_kept": True})
                gallery.run.term.close()

    def test_paused_the_line_catches_up_with_the_pictures_saved(self):
        # At full speed pictures come far quicker than the line is written:
        # the last count is always held back when the pause comes.
        for program in ("prismo", "vgaprism"):
            with self.subTest(program=program):
                gallery = Gallery(self, program, PRISMO_FIGURES="1000000")
                gallery.wait_for_progress(20)
                gallery.run.term.send("p")
                caught_up = gallery.run.term.wait_for(
                    lambda s: progress_in(s, gallery.rows) == len(pictures_in(gallery.folder)), 5)
                self.assertTrue(caught_up, (len(pictures_in(gallery.folder)),
                                            gallery.run.term.screen()[gallery.rows - 1]))
                gallery.run.term.send("Escape")  # the key that ends the pause
                gallery.run.term.send("Escape")
                self.assertEqual(gallery.run.ended(), {"status": 0, "modes_kept": True})
                gallery.run.term.close()

    def test_a_long_folder_is_shown_escaped_and_cut_to_the_width(self):
        folder = os.path.join(temp_dir(self), "pic\x1b[2J\ntures " + "画廊" * 30)
        gallery = Gallery(self, "prismo", folder=folder, PRISMO_FIGURES="1000",
                          PRISMO_SPEED="2000000")
        line = gallery.wait_for_progress().rstrip()
        self.assertRegex(line, r'^saved \d+ of 1000 to ".*pic\\x1b\[2J\\ntures 画廊')
        # Never the last column, where a terminal may wrap and scroll, and
        # no more than one wide character short of it.
        self.assertLessEqual(cells(line), 79)
        self.assertGreaterEqual(cells(line), 78)
        gallery.run.term.send("Escape")
        self.assertEqual(gallery.run.ended(), {"status": 0, "modes_kept": True})


def ends_at_the_limit(test, gallery):
    test.assertEqual(gallery.run.ended(), {"status": 0, "modes_kept": True})
    test.assertEqual(len(pictures_in(gallery.folder)), 10)


def ends_by_escape(test, gallery):
    gallery.run.term.send("Escape")
    test.assertEqual(gallery.run.ended(), {"status": 0, "modes_kept": True})


def ends_by_ctrl_c(test, gallery):
    gallery.run.term.send("C-c")
    test.assertEqual(gallery.run.ended(), {"status": 128 + signal.SIGINT, "modes_kept": True})


def ends_on_a_full_disk(test, gallery):
    test.assertEqual(gallery.run.ended(), {"status": 1, "modes_kept": True})


# How each run ends, with what it needs, and whether the screen is cleared
# at the end (else the title stays as it was).
ENDINGS = [
    ("the figure limit", ends_at_the_limit, {"PRISMO_FIGURES": "10"}, True),
    ("ESC", ends_by_escape, {}, True),
    ("Ctrl-C", ends_by_ctrl_c, {}, False),
    ("a full disk", ends_on_a_full_disk, {"FULL_DISK_BYTES": str(SMALL_DISK)}, False),
]


class Ending(unittest.TestCase):
    def test_every_way_out_takes_the_line_away(self):
        for program in ("prismo", "vgaprism"):
            for name, end, settings, cleared in ENDINGS:
                with self.subTest(program=program, ending=name):
                    folder = os.path.realpath(temp_dir(self))
                    preload = None
                    if "FULL_DISK_BYTES" in settings:
                        preload = full_disk_shim()
                        settings = dict(settings, FULL_DISK_DIR=folder)
                    settings = dict({"PRISMO_FIGURES": "1000"}, **settings)
                    gallery = Gallery(self, program, folder=folder, preload=preload,
                                      PRISMO_SPEED="3000000", **settings)
                    gallery.wait_for_progress()
                    end(self, gallery)
                    screen = gallery.run.term.screen()[:gallery.rows]
                    self.assertEqual(screen[gallery.rows - 1].strip(), "", screen)
                    self.assertFalse(shows_progress(screen), screen)
                    if cleared:
                        self.assertTrue(all(line.strip() == "" for line in screen), screen)
                        self.assertEqual(gallery.run.term.cursor()[:2], (0, 0))
                    elif name == "Ctrl-C":
                        gallery.check_title_kept(screen)
                    else:
                        self.assertEqual(screen[:18], gallery.title[:18])
                        self.assertIn("No space left on device", "".join(screen))
                    gallery.run.term.close()


class NotShown(unittest.TestCase):
    def watch(self, run, rows=25):
        """Every screen until the run ends: none shows a progress line."""
        while not run.finished():
            screen = run.term.screen()
            self.assertFalse(shows_progress(screen), screen)
            time.sleep(0.05)
        self.assertFalse(shows_progress(run.term.screen()))
        return run.ended()

    def test_only_a_limited_headless_gallery_on_a_terminal_shows_it(self):
        cases = [
            ("no limit", {"PRISMO_DISPLAY": "headless", "PRISMO_SAVE": True}, (80, 25)),
            ("not saving", {"PRISMO_DISPLAY": "headless", "PRISMO_FIGURES": "8"}, (80, 25)),
            ("the terminal display", {"PRISMO_DISPLAY": "terminal", "PRISMO_TERMINAL": "symbols",
                                      "PRISMO_SAVE": True, "PRISMO_FIGURES": "8"}, (80, 25)),
            ("a terminal too short", {"PRISMO_DISPLAY": "headless", "PRISMO_SAVE": True,
                                      "PRISMO_FIGURES": "8"}, (80, 20)),
        ]
        for name, settings, size in cases:
            with self.subTest(case=name):
                folder = os.path.join(temp_dir(self), "gallery")
                if settings.get("PRISMO_SAVE"):
                    settings = dict(settings, PRISMO_SAVE=folder)
                run = PaneRun(self, "prismo", size=size, PRISMO_SPEED="3000000", **settings)
                run.wait_for_title()
                run.term.send("Space")
                if "PRISMO_FIGURES" not in settings:
                    deadline = time.monotonic() + 20
                    while len(pictures_in(folder)) < 5 and time.monotonic() < deadline:
                        self.assertFalse(shows_progress(run.term.screen()))
                        time.sleep(0.05)
                    self.assertGreaterEqual(len(pictures_in(folder)), 5)
                    run.term.send("Escape")
                self.assertEqual(self.watch(run), {"status": 0, "modes_kept": True})
                run.term.close()

    def test_standard_output_not_a_terminal_gets_nothing_more(self):
        folder = os.path.join(temp_dir(self), "gallery")
        output = os.path.join(temp_dir(self), "stdout")
        run = PaneRun(self, "prismo", stdout_file=output, PRISMO_DISPLAY="headless",
                      PRISMO_SAVE=folder, PRISMO_FIGURES="8", PRISMO_SPEED="3000000")
        self.assertTrue(run.term.wait_for(lambda s: b"any key" in read_or_nothing(output)))
        run.term.send("Space")
        self.assertEqual(self.watch(run), {"status": 0, "modes_kept": True})
        self.assertEqual(len(pictures_in(folder)), 8)
        text = read_or_nothing(output)
        self.assertIn(b"R A Z E D I D U R E Z O", text)
        self.assertNotIn(b"\x1b", text)
        self.assertNotIn(b"saved", text)


if __name__ == "__main__":
    unittest.main()
