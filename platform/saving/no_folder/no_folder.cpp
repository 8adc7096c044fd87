// Saving where there is no folder to save into and no threads to save on
// (a web page): a save folder cannot be set there, and a picture the user
// asks for goes to the page's downloads instead. What the machine's saving
// would call refuses, with the reason.
#include <cerrno>

#include "picture_writers.h"
#include "whole_file.h"

static const char* const no_folder = "a page has no folder to save pictures in";

int create_new_file(const char*)
{
    errno = ENOSYS;
    return -1;
}

bool give_name(const char*, const char*)
{
    errno = ENOSYS;
    return false;
}

// Nothing is read, nothing taken.
void taken_numbers::note(int64_t) {}

void taken_numbers::settle() {}

int64_t taken_numbers::first_free(int64_t from) const
{
    return from;
}

bool read_taken_numbers(const std::string&, const char*, taken_numbers&)
{
    errno = ENOSYS;
    return false;
}

bool writers_start(const std::string&, const char*, const taken_numbers&, std::string& why)
{
    why = no_folder;
    return false;
}

bool writers_started()
{
    return false;
}

picture_job* writers_job()
{
    return nullptr;
}

void writers_hand_over() {}

bool writers_wait(int64_t&, std::string&)
{
    return true;
}

void writers_stop() {}

long writers_named()
{
    return 0;
}
