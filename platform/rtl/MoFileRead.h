#pragma once
// The one way a file is opened for reading. What is no regular file is
// refused before it is opened: a pipe waits for a writer that may never
// come, a device may never end, and a folder reads as a file of 2^63
// bytes. Paths are byte strings (UTF-8), links followed. Each reader turns
// a refusal into its own error, as it does a file that cannot be opened.

#include <cstdio>
#include <string>

// Why the path must not be opened for reading, looked up without opening
// it: 0 for a regular file and for a path with nothing there (or one that
// cannot be looked up), which the reader then finds missing or unreadable
// as ever; EISDIR for a folder; EINVAL for a pipe, a socket or a device.
int MoRefusalToRead(const char* path);

// Opens what MoRefusalToRead lets pass, read-only and closed on exec, with
// the extra open flags given (O_NOFOLLOW). The open itself never waits and
// the descriptor is looked at again, so a pipe put in the file's place in
// between is refused too. The descriptor, which then reads as usual, or
// -1 with errno set: the refusal or the open's own error.
int MoOpenToRead(const char* path, int flags = 0);

// The same as a buffered stream of the C library ("rb"); null with errno
// set.
std::FILE* MoOpenStreamToRead(const char* path);

// The whole file, to its end (files of the system's own folders report no
// size); false with errno set when it cannot be opened or read, and bytes
// then empty.
bool MoReadWholeFile(const char* path, std::string& bytes);
