"""The picture in the window, pixel for pixel: a known screen (a grid of
one-pixel lines, from grid_screen) shown whole and then in changed parts,
through the window's own surface and through a renderer's texture, at a
whole and at uneven scales, and after the window was hidden."""
import os
import subprocess
import unittest

from support import binary, clean_env, read_ppm, temp_dir
from xserver import XServer

TIMEOUT = 30

# grid_screen's palette, 6-bit components 0x00BBGGRR.
PALETTE = [0x000000, 0x00003F, 0x003F00, 0x3F0000, 0x003F3F, 0x3F003F, 0x3F3F00, 0x3F3F3F,
           0x00002A, 0x002A00, 0x2A0000, 0x002A2A, 0x2A002A, 0x2A2A00, 0x151515, 0x2A3F15]
MORE_LINES = [(100, 33, 140, 33, 7), (333, 200, 333, 260, 1), (600, 301, 639, 301, 3),
              (17, 2, 17, 40, 6)]


def rgb(entry, ega):
    def component(v):
        v &= 0x3F
        return (v >> 4) * 85 if ega else (v * 255 + 31) // 63
    return bytes((component(entry), component(entry >> 8), component(entry >> 16)))


def screen(height, more):
    """grid_screen's framebuffer: rows of colour indices."""
    rows = [[0] * 640 for _ in range(height)]
    colour = 1
    for x in range(0, 640, 7):
        for y in range(height):
            rows[y][x] = colour
        colour = colour % 15 + 1
    for y in range(0, height, 5):
        rows[y][:] = [colour] * 640
        colour = colour % 15 + 1
    if more:
        for x0, y0, x1, y1, c in MORE_LINES:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    rows[y][x] = c
    return rows


def layout(width, height):
    """The 4:3 picture as large as the window allows, centred, and its
    scale (num / den window pixels per pixel of a 640x480 picture)."""
    if width * 480 > height * 640:
        num, den = height, 480
        w = 640 * num // den
        return ((width - w) // 2, 0, w, height), num, den
    num, den = width, 640
    h = 480 * num // den
    return (0, (height - h) // 2, width, h), num, den


def nearest(source, logical, num, den, size, ties_first):
    """For each of size window pixels, the source pixel under its centre;
    on the border of two the first or the second, as OpenGL samples (the
    rows upside down)."""
    return [min(source - 1, ((2 * o + 1) * den * source - ties_first) // (2 * num * logical))
            for o in range(size)]


def expected_window(rows, ega, width, height, ties_across=True, ties_down=False):
    """What the window must show, as read_ppm's pixel bytes."""
    colours = [rgb(e, ega) for e in PALETTE]
    (px, py, pw, ph), num, den = layout(width, height)
    across = nearest(640, 640, num, den, pw, ties_across)
    down = nearest(len(rows), 480, num, den, ph, ties_down)
    black = b"\0\0\0"
    left, right = black * px, black * (width - px - pw)
    scaled = {}
    out = [black * width] * py
    for s in down:
        if s not in scaled:
            row = rows[s]
            scaled[s] = left + b"".join(colours[row[c]] for c in across) + right
        out.append(scaled[s])
    out += [black * width] * (height - py - ph)
    return b"".join(out)


def wrong_pixels(pixels, choices, width):
    """Where pixels match none of the choices, as (x, y)."""
    wrong = []
    for i in range(0, len(pixels), 3):
        here = pixels[i:i + 3]
        if all(here != choice[i:i + 3] for choice in choices):
            wrong.append((i // 3 % width, i // 3 // width))
    return wrong


class WindowPicture(unittest.TestCase):
    def start(self, ega=False, **env):
        # Room for a window of 1280x960, twice the screen.
        self.x = XServer(self, size="1920x1080x24")
        self.ega = ega
        settings = dict(env)
        if ega:
            settings["GRID_MODE"] = "ega"
        self.process = subprocess.Popen([binary("grid")], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        env=self.x.env(clean_env(**settings)))
        self.addCleanup(self.stop)
        self.window = self.x.find_window("grid_screen", alive=self.process)
        self.assertIsNotNone(self.window, "no window opened")
        self.path = os.path.join(temp_dir(self), "window.ppm")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(10)
        self.process.stderr.close()

    def size(self):
        geometry = self.x.run("xdotool", "getwindowgeometry", "--shell", self.window).stdout
        values = dict(line.split("=") for line in geometry.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def assert_shows(self, more, ties_either=False):
        """The window shows grid_screen's picture. Through a renderer, a
        window pixel whose centre falls exactly between two screen pixels
        may show either: OpenGL's rounding decides."""
        rows = screen(350 if self.ega else 480, more)
        wanted = {}

        def choices(width, height):
            if (width, height) not in wanted:
                ties = [(True, False)]
                if ties_either:
                    ties += [(True, True), (False, False), (False, True)]
                wanted[width, height] = [expected_window(rows, self.ega, width, height, a, d)
                                         for a, d in ties]
            return wanted[width, height]

        def right(picture, previous):
            width, height, pixels = picture
            first = choices(width, height)[0]
            if pixels == first:
                return True
            return ties_either and not wrong_pixels(pixels, choices(width, height), width)

        shown = self.x.look_until(self.window, self.path, right, TIMEOUT)
        if shown is None:
            width, height, pixels = read_ppm(self.path)
            wrong = wrong_pixels(pixels, choices(width, height), width)
            self.fail("%dx%d window: %d pixels wrong, the first at %s" % (
                width, height, len(wrong), wrong[:5]))

    def resize(self, width, height):
        self.x.run("xdotool", "windowsize", "--sync", self.window, str(width), str(height))
        self.assertEqual(self.size(), (width, height))

    def check_scales(self, ties_either=False):
        # 1280x960 at first: twice the screen, or 640x350 taller than wide.
        self.assertEqual(self.size(), (1280, 960))
        self.assert_shows(more=False, ties_either=ties_either and self.ega)
        self.x.key(self.window, "n")
        self.assert_shows(more=True, ties_either=ties_either and self.ega)
        for width, height, uneven in [(640, 480, False), (1000, 750, True), (1000, 400, True),
                                      (700, 900, True)]:
            with self.subTest(size="%dx%d" % (width, height)):
                self.resize(width, height)
                self.assert_shows(more=True, ties_either=ties_either and (uneven or self.ega))

    def test_on_the_window_surface(self):
        self.start()
        self.check_scales()

    def test_through_a_renderer_texture(self):
        self.start(SDL_FRAMEBUFFER_ACCELERATION="1")
        self.check_scales(ties_either=True)

    def test_ega_mode(self):
        for case in ({}, {"SDL_FRAMEBUFFER_ACCELERATION": "1"}):
            with self.subTest(**case):
                self.start(ega=True, **case)
                self.check_scales(ties_either=bool(case))
                self.stop()

    def test_changes_while_hidden_show_at_once(self):
        self.start()
        self.assert_shows(more=False)
        self.x.run("xdotool", "windowunmap", "--sync", self.window)
        self.x.run("xdotool", "key", "--window", self.window, "n")
        self.x.run("xdotool", "windowmap", "--sync", self.window)
        self.assert_shows(more=True)


if __name__ == "__main__":
    unittest.main()
