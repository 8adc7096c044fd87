#include "display_device.h"

extern const display_device headless_display;

static const display_device* current = &headless_display;

const display_device& display()
{
    return *current;
}

void use_display(const display_device& device)
{
    current = &device;
}
