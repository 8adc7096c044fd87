#include "display_wake.h"

static display_wake wake = {-1, nullptr};

void set_display_wake(display_wake w)
{
    wake = w;
}

display_wake current_display_wake()
{
    return wake;
}
