// host: what the host gives the virtual PC, Linux or a web page. Every
// room may use it; it uses none.
//   tty.h            the terminal the program runs in: its modes, size and output
//   monotonic.h      time that only goes forward, for pacing and waits
//   program_name.h   the program's own name, for messages and files
//   quoted_value.h   a value as a one-line message shows it
//   run_remarks.h    lines about how the run went, said once it is over
//   error_text.h     the system's words for an error number, on any thread
//   waiting.h        waiting for input: in the kernel, or handing a page's browser its turn
#pragma once

#include "host/error_text.h"
#include "host/monotonic.h"
#include "host/program_name.h"
#include "host/quoted_value.h"
#include "host/run_remarks.h"
#include "host/tty.h"
#include "host/waiting.h"
