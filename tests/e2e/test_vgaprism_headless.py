"""vgaprism headless: saved figures mirror exactly about row 239 and never
touch row 479 or columns 638 and 639."""
import glob
import os
import subprocess
import unittest

from support import binary, clean_env, read_png, temp_dir


class SavedFigures(unittest.TestCase):
    def run_vgaprism(self, **settings):
        folder = temp_dir(self)
        env = clean_env(PRISMO_DISPLAY="headless", PRISMO_SAVE=folder, **settings)
        done = subprocess.run([binary("vgaprism")], input=b" ", env=env, capture_output=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        return sorted(glob.glob(os.path.join(folder, "vgaprism-*.png")))

    def test_figures_mirror_about_row_239(self):
        files = self.run_vgaprism(PRISMO_CLOCK="08:15:00.30", PRISMO_FIGURES="4")
        self.assertEqual(len(files), 4)
        for path in files:
            width, height, rows, palette = read_png(path)
            self.assertEqual((width, height), (640, 480))
            self.assertEqual(palette[0], (0, 0, 0))
            for y in range(0, 479):
                self.assertEqual(rows[y], rows[478 - y], "%s: rows %d and %d" % (path, y, 478 - y))
            self.assertTrue(all(p == 0 for p in rows[479]), "row 479 is never drawn")
            self.assertTrue(all(row[638] == 0 and row[639] == 0 for row in rows),
                            "columns 638 and 639 are never drawn")
            self.assertGreater(sum(1 for row in rows for p in row if p), 0)

    def test_same_clock_gives_the_same_pictures(self):
        def contents(clock):
            out = []
            for path in self.run_vgaprism(PRISMO_CLOCK=clock, PRISMO_FIGURES="3"):
                with open(path, "rb") as f:
                    out.append(f.read())
            return out
        self.assertEqual(contents("08:15:00.30"), contents("08:15:00.30"))
        self.assertNotEqual(contents("08:15:00.30"), contents("08:15:00.31"))


if __name__ == "__main__":
    unittest.main()
