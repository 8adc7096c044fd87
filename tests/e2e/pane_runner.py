"""Runs one program in the terminal of a tmux pane, the way a shell would,
and records how it ended: its status (128 + n for a signal) and whether the
terminal's modes were the same after it as before. Then keeps the pane open
so the screen can still be read. With PANE_STDOUT set, the program's
standard output goes to that file instead of the terminal; with
PANE_PRELOAD set, the program alone runs with it as LD_PRELOAD (a library
built with the sanitizers cannot be loaded into the runner or tmux)."""
import json
import os
import signal
import subprocess
import sys
import termios
import time

result_path, program = sys.argv[1], sys.argv[2:]
# Ctrl-C in the pane is for the program; the runner outlives it.
signal.signal(signal.SIGINT, signal.SIG_IGN)
before = termios.tcgetattr(0)
output = open(os.environ["PANE_STDOUT"], "wb") if os.environ.get("PANE_STDOUT") else None
env = dict(os.environ)
if env.get("PANE_PRELOAD"):
    env["LD_PRELOAD"] = env["PANE_PRELOAD"]
child = subprocess.Popen(program, stdout=output, env=env,
                         preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
with open(result_path + ".pid", "w") as f:
    f.write(str(child.pid))
status = child.wait()
after = termios.tcgetattr(0)
with open(result_path + ".tmp", "w") as f:
    json.dump({"status": 128 - status if status < 0 else status, "modes_kept": before == after}, f)
os.rename(result_path + ".tmp", result_path)
while True:
    time.sleep(60)
