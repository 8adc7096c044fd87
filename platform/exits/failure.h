// Ends the run on a platform failure (a picture that cannot be saved): the
// display closed, the reason on standard error, exit status 1.
#pragma once

[[noreturn]] void fail_run(const char* why);
