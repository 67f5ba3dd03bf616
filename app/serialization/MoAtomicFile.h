#pragma once
// Replaces a file as a whole: the new content goes to a temporary file in
// the target's folder, is flushed to disk and then renamed over the target.
// Until commit succeeds the target keeps its earlier content; a failed or
// abandoned write removes the temporary file.

#include <cstddef>
#include <string>
#include <vector>

class MoAtomicFile {
public:
    MoAtomicFile() = default;
    ~MoAtomicFile();
    MoAtomicFile(const MoAtomicFile&) = delete;
    MoAtomicFile& operator=(const MoAtomicFile&) = delete;

    // Creates the temporary file for a UTF-8 target path. A symbolic link is
    // followed, so the file it points to is replaced, not the link.
    bool open(const std::string& path);
    // Buffered; the first failure is kept and later writes are dropped.
    void write(const void* data, std::size_t size);
    // Flushes, syncs and renames over the target.
    bool commit();
    // Drops the temporary file; the target is not touched.
    void abandon();

    // errno of the first failure, 0 while none.
    int errorCode() const { return error_; }

private:
    bool flushBuffer();
    void fail(int error);

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int error_ = 0;
    std::vector<char> buffer_;
};
