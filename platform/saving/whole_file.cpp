#include "whole_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int create_new_file(const char* path)
{
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool give_name(const char* temp, const char* name)
{
    if (renameat2(AT_FDCWD, temp, AT_FDCWD, name, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A filesystem without renaming that refuses to replace: a second link
    // is refused just the same when the name is taken.
    if (link(temp, name) != 0)
        return false;
    unlink(temp);
    return true;
}
