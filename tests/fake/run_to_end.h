// Runs a program's whole run through the recording stand-ins and gives its
// exit status; a run that does not end before a script runs out fails.
#pragma once
#include <gtest/gtest.h>

#include "fake_platform.h"

inline int run_to_end(void (*run)())
{
    try {
        run();
    } catch (const fake::run_ended& ended) {
        return ended.status;
    } catch (const fake::script_ended&) {
        ADD_FAILURE() << "the run did not end";
    }
    return -1;
}
