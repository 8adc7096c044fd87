#include "run_remarks.h"

#include <cstdio>
#include <vector>

#include "program_name.h"

static std::vector<std::string> remarks;

void remark_at_end(const std::string& line)
{
    for (const std::string& kept : remarks)
        if (kept == line)
            return;
    remarks.push_back(line);
}

void say_remarks()
{
    for (const std::string& line : remarks)
        std::fprintf(stderr, "%s: %s\n", program_name(), line.c_str());
    remarks.clear();
}
