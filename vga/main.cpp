#include "command_line.h"
#include "vga_run.h"

int main(int argc, char** argv)
{
    keep_command_line(argc, argv);
    vga_run();
}
