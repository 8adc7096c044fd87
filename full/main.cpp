#include "command_line.h"
#include "run.h"

int main(int argc, char** argv)
{
    keep_command_line(argc, argv);
    run();
}
