"""The terminal display's sixels in a real sixel terminal: xterm as a VT340
under Xvfb, looked at in a screenshot."""
import os
import shutil
import subprocess
import unittest

from support import binary, clean_env, read_ppm, temp_dir, wait_for_file
from xserver import XServer, start_xterm


def picture(shot):
    """(width, height, set of lit (x, y), colours) of a screenshot."""
    width, height, pixels = read_ppm(shot)
    lit, colours = set(), set()
    for y in range(height):
        for x in range(width):
            p = pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]
            if p != b"\0\0\0":
                lit.add((x, y))
                colours.add(p)
    return width, height, lit, colours


def mirrored_share(lit, axis_x=None, axis_y=None, slack=2):
    """The share of lit pixels whose mirror image (about x = axis_x or
    y = axis_y, within slack pixels) is lit too."""
    hits = 0
    for x, y in lit:
        mx = round(2 * axis_x - x) if axis_x is not None else x
        my = round(2 * axis_y - y) if axis_y is not None else y
        if any((mx + d, my + e) in lit for d in range(-slack, slack + 1)
               for e in range(-slack, slack + 1)):
            hits += 1
    return hits / max(1, len(lit))


def figure_shown(x, window, folder, lit_at_least):
    """Space at the title, then screenshots until a figure of many colours
    and at least lit_at_least lit pixels shows: what the last one found."""
    x.key(window, "space")
    shot = os.path.join(folder, "shot.ppm")
    found = (0, 0, set(), set())
    for _ in range(100):
        x.screenshot(window, shot)
        found = picture(shot)
        if len(found[3]) > 5 and len(found[2]) > lit_at_least:
            break
    return shot, found


def start_vt340(test, x, folder, program_line, env, options=()):
    """prismo in xterm as a VT340: (its window, the file its status goes to)."""
    status = os.path.join(folder, "status")
    script = "%s; echo $? > %s; sleep 60" % (program_line, status)
    term, window = start_xterm(x, ["sh", "-c", script], env, os.path.join(folder, "log"),
                               options=["-ti", "vt340"] + list(options) +
                               ["-bg", "black", "-fg", "grey"])
    test.addCleanup(term.wait, 10)
    test.addCleanup(term.terminate)
    return window, status


class Sixels(unittest.TestCase):
    def test_a_many_coloured_symmetric_figure_in_a_vt340(self):
        x = XServer(self)
        folder = temp_dir(self)
        env = clean_env(PRISMO_DISPLAY="terminal", PRISMO_TERMINAL="sixel",
                        PRISMO_SPEED="2000000")
        window, status = start_vt340(self, x, folder, binary("prismo"), env)
        shot, found = figure_shown(x, window, folder, 5000)
        width, height, lit, colours = found
        self.assertGreater(len(colours), 5, "many colours")
        self.assertGreater(len(lit), 5000, "a figure, not a few stray cells")
        xs = [p[0] for p in lit]
        ys = [p[1] for p in lit]
        centre_x, centre_y = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
        self.assertGreater(mirrored_share(lit, axis_x=centre_x), 0.9, "left and right alike")
        self.assertGreater(mirrored_share(lit, axis_y=centre_y), 0.9, "top and bottom alike")
        x.key(window, "Escape")
        self.assertEqual(wait_for_file(status), "0\n")


class AskedSixels(unittest.TestCase):
    def test_a_vt340_too_large_for_one_image_still_shows_the_figure(self):
        # Nothing in the environment says sixels: the terminal's answers do,
        # and its largest image (1000x1000 in xterm) bounds the picture.
        x = XServer(self, size="1600x1200x24")
        folder = temp_dir(self)
        env = clean_env(PRISMO_DISPLAY="terminal", PRISMO_SPEED="2000000")
        env.pop("XTERM_VERSION", None)
        window, status = start_vt340(self, x, folder, "TERM=xterm-256color " + binary("prismo"),
                                     env, options=["-geometry", "172x70+0+0"])
        shot, found = figure_shown(x, window, folder, 20000)
        if os.environ.get("PRISMO_SHOTS"):
            shutil.copy(shot, os.path.join(os.environ["PRISMO_SHOTS"], "vt340-172x70.ppm"))
        width, height, lit, colours = found
        self.assertGreater(len(colours), 5, "many colours: a sixel picture, not a black screen")
        self.assertGreater(len(lit), 20000, "a figure, not a few stray cells")
        xs = [p[0] for p in lit]
        self.assertLessEqual(max(xs) - min(xs), 1000, "within xterm's largest image")
        self.assertGreater(max(xs) - min(xs), 600, "the largest image that fits")
        x.key(window, "Escape")
        self.assertEqual(wait_for_file(status), "0\n")
        self.assertNotIn("62;", open(os.path.join(folder, "log")).read(), "no answer shown")


@unittest.skipUnless(shutil.which("mlterm"), "mlterm is not installed")
class Mlterm(unittest.TestCase):
    def test_the_picture_fills_whole_cells_with_no_edge_left_over(self):
        x = XServer(self)
        folder = temp_dir(self)
        status = os.path.join(folder, "status")
        script = "%s; echo $? > %s; sleep 60" % (binary("prismo"), status)
        env = clean_env(PRISMO_DISPLAY="terminal", PRISMO_SPEED="2000000")
        term = subprocess.Popen(["mlterm", "--sbmod=none", "-g", "100x32", "-T", "mlterm", "-e", "sh", "-c",
                                 script], env=x.env(env), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.addCleanup(term.wait, 10)
        self.addCleanup(term.terminate)
        window = x.find_window("mlterm", alive=term)
        self.assertIsNotNone(window, "mlterm's window")
        shot, (width, height, lit, colours) = figure_shown(x, window, folder, 20000)
        self.assertGreater(len(colours), 5, "a sixel picture")
        if os.environ.get("PRISMO_SHOTS"):
            shutil.copy(shot, os.path.join(os.environ["PRISMO_SHOTS"], "mlterm-100x32.ppm"))
        _, _, pixels = read_ppm(shot)
        # No column of the picture's height in one light colour: the edge
        # of a cell the image left uncovered.
        for column in range(2, width - 2):  # inside the window's border
            light = sum(1 for y in range(2, height - 2)
                        if min(pixels[(y * width + column) * 3:(y * width + column) * 3 + 3])
                        > 200)
            self.assertLess(light, height // 2, "a light edge at x=%d" % column)
        x.key(window, "Escape")
        self.assertEqual(wait_for_file(status), "0\n")


if __name__ == "__main__":
    unittest.main()
