"""What the run meets around it that it did not choose: standard
descriptors closed at its start."""
import os
import subprocess
import unittest

from support import binary, clean_env, pictures_in, temp_dir, wait_until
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


if __name__ == "__main__":
    unittest.main()
