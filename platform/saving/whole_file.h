// Files that appear whole or not at all: written under a temporary name in
// the folder they belong in, then given their own name, which never
// replaces a file that is already there.
#pragma once

// A new file at path, open for writing: never an existing file, nor one
// reached through a link. -1 with errno when it cannot be made (EEXIST
// when the name is taken).
int create_new_file(const char* path);

// The file at temp takes the name name in the same folder, unless name is
// taken (false, errno EEXIST) or the folder refuses (false, errno). Where
// the filesystem cannot rename without replacing, the file gets a second
// link under name and loses the first.
bool give_name(const char* temp, const char* name);
