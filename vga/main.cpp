#include "vga_run.h"

int main()
{
    vga_run();
}
