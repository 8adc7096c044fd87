"""The drawing thread allocates nothing once the first figure is done: a
headless run at full speed counts the same heap allocations on its main
thread for 3 figures as for 30, saving or not, in both programs. The count
comes from the main_thread_allocations library, loaded with LD_PRELOAD."""
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from support import binary, built_file, clean_env, temp_dir  # noqa: E402

FEW, MANY = 3, 30


def counter_library():
    return built_file("MAIN_THREAD_ALLOCATIONS_LIB", "counting library")


class Case:
    def __init__(self, program, saving):
        self.program, self.saving = program, saving

    def __str__(self):
        return "%s %s" % (self.program, "saving" if self.saving else "not saving")


CASES = [Case(program, saving) for program in ("prismo", "vgaprism") for saving in (False, True)]


class MainThreadAllocations(unittest.TestCase):
    def count(self, case, figures):
        """The main thread's allocations in a run of that many figures."""
        work = temp_dir(self)
        report = os.path.join(work, "count")
        env = clean_env(PRISMO_DISPLAY="headless", PRISMO_SPEED="max",
                        PRISMO_CLOCK="10:00:00.00", PRISMO_FIGURES=str(figures),
                        LD_PRELOAD=counter_library(), MAIN_THREAD_ALLOCATIONS=report)
        if case.saving:
            env["PRISMO_SAVE"] = os.path.join(work, "gallery")
        run = subprocess.Popen([binary(case.program)], stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        _, errors = run.communicate(b" ", timeout=120)
        self.assertEqual(run.returncode, 0, "%s: %s" % (case, errors.decode(errors="replace")))
        if case.saving:
            saved = [n for n in os.listdir(env["PRISMO_SAVE"]) if n.endswith(".png")]
            self.assertEqual(len(saved), figures, case)
        with open(report) as f:
            counts = dict(line.split() for line in f)
        self.assertIn(str(run.pid), counts, "%s left no count" % case)
        shutil.rmtree(work, True)
        return int(counts[str(run.pid)])

    def test_more_figures_allocate_no_more(self):
        for case in CASES:
            with self.subTest(str(case)):
                few, many = self.count(case, FEW), self.count(case, MANY)
                # A count of nothing would mean the library was not in the
                # way: setting up the screen and the settings allocates.
                self.assertGreater(few, 0, "%s: nothing counted" % case)
                self.assertEqual(many, few,
                                 "%s: %d allocations on the drawing thread for %d figures, "
                                 "%d for %d" % (case, few, FEW, many, MANY))


if __name__ == "__main__":
    unittest.main()
