"""prismo headless: figures saved as PNGs, exact mirror images."""
import os
import subprocess
import unittest

from support import (binary, clean_env, pictures_in, png_header, png_pixel_shape, read_png,
                     temp_dir)


def run_prismo(test, keys=b" ", **settings):
    folder = temp_dir(test)
    env = clean_env(PRISMO_DISPLAY="headless", PRISMO_SAVE=folder, **settings)
    done = subprocess.run([binary("prismo")], input=keys, env=env, capture_output=True,
                          timeout=60)
    return done, pictures_in(folder)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class SavedFigures(unittest.TestCase):
    def check_symmetric(self, path, width, height, centre_y):
        w, h, rows, palette = read_png(path)
        self.assertEqual((w, h), (width, height))
        self.assertEqual(png_header(path)[2:], (4, 3), "4 bits a pixel, from the palette")
        self.assertEqual(len(palette), 16)
        self.assertEqual(palette[0], (0, 0, 0), "black background with palette_start 1")
        self.assertTrue(all(p == 0 for p in rows[0]), "row 0 is never drawn")
        for y in range(1, height):
            mirror_row = rows[2 * centre_y - y] if 2 * centre_y - y < height else None
            row = rows[y]
            if mirror_row is not None:
                self.assertEqual(row, mirror_row, "rows %d and %d" % (y, 2 * centre_y - y))
            for x in range(1, 320):
                if row[x] != row[640 - x]:
                    self.fail("%s: columns %d and %d differ on row %d" % (path, x, 640 - x, y))
            self.assertEqual(row[0], 0)
        drawn = sum(1 for row in rows for p in row if p)
        self.assertGreater(drawn, 0)

    def test_three_vga_figures_mirror_exactly(self):
        done, files = run_prismo(self, PRISMO_CLOCK="10:20:30.45", PRISMO_FIGURES="3")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(len(files), 3)
        for path in files:
            self.check_symmetric(path, 640, 480, 240)
            self.assertEqual(png_pixel_shape(path), (1, 1, 0), "square pixels")

    def test_ega_figures_mirror_about_row_175(self):
        done, files = run_prismo(self, PRISMO_CLOCK="10:20:30.45", PRISMO_FIGURES="3",
                                 PRISMO_ADAPTER="ega")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(len(files), 3)
        for path in files:
            self.check_symmetric(path, 640, 350, 175)
            # Taller than wide, so that viewers show 640x350 at 4:3.
            self.assertEqual(png_pixel_shape(path), (48, 35, 0))

    def test_same_clock_and_keys_give_the_same_pictures(self):
        runs = [run_prismo(self, PRISMO_CLOCK="01:02:03.04", PRISMO_FIGURES="4")[1]
                for _ in range(2)]
        other = run_prismo(self, PRISMO_CLOCK="01:02:03.05", PRISMO_FIGURES="4")[1]
        contents = [[read_bytes(p) for p in files] for files in runs + [other]]
        self.assertEqual(contents[0], contents[1])
        self.assertNotEqual(contents[0], contents[2])

    def test_background_key_gives_a_coloured_background(self):
        # B at the first stroke end flips palette_start: entry 0 gets a colour.
        done, files = run_prismo(self, keys=b" b", PRISMO_CLOCK="10:20:30.45",
                                 PRISMO_FIGURES="2")
        self.assertEqual(done.returncode, 0, done.stderr)
        _, _, _, palette = read_png(files[-1])
        self.assertNotEqual(palette[0], (0, 0, 0))

    def test_esc_at_the_title_saves_nothing_and_writes_only_text(self):
        done, files = run_prismo(self, keys=b"\x1b")
        self.assertEqual(done.returncode, 0)
        self.assertEqual(files, [])
        self.assertNotIn(b"\x1b", done.stdout, "no control sequences off a terminal")
        self.assertIn(b"R A Z E D I D U R E Z O", done.stdout)

    def test_input_that_ends_at_the_title_ends_the_run(self):
        done, files = run_prismo(self, keys=b"")
        self.assertEqual(done.returncode, 0)
        self.assertEqual(files, [])
        # No standard input at all: the same, not a spin.
        closed = subprocess.run([binary("prismo")], stdin=None, preexec_fn=lambda: os.close(0),
                                env=clean_env(PRISMO_DISPLAY="headless"), capture_output=True,
                                timeout=10)
        self.assertEqual(closed.returncode, 0)

    def test_unwritable_save_folder_is_a_setting_error(self):
        env = clean_env(PRISMO_DISPLAY="headless", PRISMO_SAVE="/proc/no/such/folder")
        done = subprocess.run([binary("prismo")], input=b" ", env=env, capture_output=True,
                              timeout=10)
        self.assertEqual(done.returncode, 2)
        self.assertIn(b"PRISMO_SAVE", done.stderr)
        self.assertEqual(done.stdout, b"", "stopped before the title")


if __name__ == "__main__":
    unittest.main()
