// The program's own name, for messages, the window's title and saved files.
#pragma once

const char* program_name();
