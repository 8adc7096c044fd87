// exits: the one way out. Every end of the run comes here: the orderly
// one with its shut-down steps in one order, and the emergency path for
// signal handlers and a display lost, which may call only what a signal
// handler may.
//   way_out.h     the orderly end: figures saved, display and terminal back
//   emergency.h   the emergency end, and what any end undoes
#pragma once

#include "exits/emergency.h"
#include "exits/way_out.h"
