#pragma once
// Replaces a file as a whole: the new content goes to a temporary file in
// the target's folder, is flushed to disk and then renamed over the target.
// Until commit succeeds the target keeps its earlier content; a failed or
// abandoned write removes the temporary file.
//
// A process killed while saving leaves nothing a user must clean up. Where
// the folder's file system has unnamed files, the temporary file gets its
// name only once it is complete, just before the rename; elsewhere, and
// for a writer that opens the file by its path, it is named from the
// start. Either way a name left behind by a killed process is removed by
// the next save into that folder (see removeStaleTemporaries).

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
    // followed, so the file it points to is replaced, not the link. Without
    // durable the file is still whole or absent, but nothing is synced to
    // disk and the folder is not swept of stale temporary files (a caller
    // writing many files sweeps it once): for output that a failure would
    // rather lose than leave broken, written file after file.
    bool open(const std::string& path, bool durable = true);
    // For a writer that opens the file by its path itself and streams into
    // it (a movie, an animation): a new, empty temporary file named beside
    // the target, at writerPath(). commit, once the writer has closed it,
    // renames it over the target; abandon removes it. As open without
    // durable: nothing is synced and the folder is not swept.
    bool openForWriter(const std::string& path);
    const std::string& writerPath() const { return temp_; }
    // Buffered; the first failure is kept and later writes are dropped.
    void write(const void* data, std::size_t size);
    // Flushes, syncs (when durable) and renames over the target; true when
    // the target holds what was written.
    bool commit();
    // Drops the temporary file; the target is not touched.
    void abandon();

    // errno of the first failure, 0 while none.
    int errorCode() const { return error_; }

    // Whether a file can be created in the folder. The probe leaves nothing,
    // also when the process dies while probing.
    static bool canCreateIn(const std::string& folder);

    // The name ".mo-save-<pid>-<n>-<host>" that the process pid of this host
    // gives its n-th temporary file; <host> is a hash of the host name.
    static std::string temporaryName(int pid, unsigned n);
    // Removes the temporary files in the folder that processes of this host
    // left when they ended before renaming them. A file whose process still
    // runs (another instance saving, or one whose number the system gave to
    // another program) is left alone, and so is every file of another host.
    static void removeStaleTemporaries(const std::string& folder);

private:
    bool setTarget(const std::string& path);
    bool writeThrough(const char* data, std::size_t size);
    bool flushBuffer();
    bool nameUnnamed();
    void fail(int error);

    std::string target_;
    std::string temp_;   // empty while the file has no name
    int fd_ = -1;
    int error_ = 0;
    bool durable_ = true;
    std::vector<char> buffer_;
};
