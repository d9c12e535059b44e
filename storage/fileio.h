#pragma once
// Low-level file work the storage shares: whole writes, flushes, copies and
// comparisons, each failure given as the errno the system reported.

#include <cstddef>
#include <string>

// The system's text for err; EIO's for a call that failed without saying why.
std::string ErrnoText(int err);

// Writes all of size bytes; false with errno set on a failure.
bool WriteAllBytes(int fd, const unsigned char* data, std::size_t size);

// Flushes a folder, so that a rename or new name in it survives a power cut.
// 0 or the errno of the failure.
int FlushFolder(const std::string& folder);

// Copies the open file `from` to a new file `name` in the folder dfd, which
// must not exist yet, for the user alone, and flushes it. 0 or the errno of
// the failure; a copy that failed is removed.
int CopyToNewFile(int from, int dfd, const std::string& name);

// Whether two open files hold the same bytes.
bool SameContent(int a, int b);
