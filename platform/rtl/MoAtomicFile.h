#pragma once
// The one way a file is written, beside the read guard (MoFileRead.h).
// A regular file is replaced as a whole: the new content goes to a
// temporary file in the target's folder, is flushed to disk and then
// renamed over the target. Until commit succeeds the target keeps its
// earlier content; a failed or abandoned write removes the temporary file.
//
// What is no regular file (a device, a pipe, a socket, a folder), at the
// path or at the end of a link, is never renamed over nor removed. Each
// write says whose the file is (MoWriteTarget): a device or a pipe the user
// named is written through in place, as every tool does; a file the program
// keeps for itself is not written there at all.
//
// A link is followed to the file it names, also to one not made yet: the
// new file is made there when its folder exists, and the link stays.
//
// A process killed while saving leaves nothing a user must clean up. Where
// the folder's file system has unnamed files, the temporary file gets its
// name only once it is complete, just before the rename; elsewhere it is
// named from the start. Either way a name left behind by a killed process
// is removed by the next save into that folder (see removeStaleTemporaries).

#include "platform/rtl/MoWriteSink.h"
#include "platform/rtl/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class MoWriteTarget : std::uint8_t {
    // A path the user named (a tool's output, a render's files, an export,
    // Save As): a device or a pipe there is opened and written in place; a
    // socket or a folder is refused (ENXIO, EISDIR).
    userOutput,
    // A file the program writes on its own (preferences, signal settings,
    // defaults after a failed read, backups, recent files, copies it makes):
    // where anything but a regular file stands nothing is written, the open
    // fails with EEXIST and leftAsFound() tells so; the report hears it.
    ownFile,
};

class MoAtomicFile final : public MoWriteSink {
public:
    MoAtomicFile() = default;
    ~MoAtomicFile() override;
    MoAtomicFile(const MoAtomicFile&) = delete;
    MoAtomicFile& operator=(const MoAtomicFile&) = delete;

    // Creates the temporary file for a UTF-8 target path. A symbolic link is
    // followed, so the file it points to is replaced, not the link; a link
    // to a file in a folder that does not exist fails (ENOENT) and stays.
    // Without durable the file is still whole or absent, but nothing is
    // synced to disk and the folder is not swept of stale temporary files (a
    // caller writing many files sweeps it once): for output that a failure
    // would rather lose than leave broken, written file after file.
    bool open(const std::string& path, MoWriteTarget target, bool durable = true);
    // For a writer that streams into its file (a movie, an animation): opens
    // as open without durable and hands out the file as the writer's sink,
    // or null (errorCode tells why). The writer writes through the sink
    // only; the caller commits or abandons once the writer is done. A writer
    // that seeks is refused a device or a pipe (ESPIPE), before it is opened.
    MoWriteSink* openForWriter(const std::string& path, MoWriteTarget target,
                               MoSinkUse use = MoSinkUse::sequential);
    // The permissions of the new file, in place of those of the file it
    // replaces (or, for a new one, 0666 less the umask); after open. False
    // for a device or a pipe written in place, whose own stay.
    bool setMode(unsigned mode);
    // Buffered; the first failure is kept and later writes are dropped.
    bool write(const void* data, std::size_t size) override;
    bool flush() override;
    // The target is a regular file: the temporary file takes seeks.
    bool seekable() const override { return fd_ >= 0 && !inPlace_; }
    std::int64_t position() const override { return position_; }
    bool seek(std::int64_t offset) override;
    bool truncate(std::int64_t size) override;
    // Flushes, syncs (when durable) and renames over the target; true when
    // the target holds what was written. In place: flushed and closed.
    bool commit();
    // Drops the temporary file; the target is not touched. What already
    // went into a device or a pipe cannot be taken back.
    void abandon();

    // errno of the first failure, 0 while none.
    int errorCode() const override { return error_; }
    // The target is a device or a pipe written through in place.
    bool writesInPlace() const { return inPlace_; }
    // The last open of a file of the program's own found no regular file at
    // its path and left it as found.
    bool leftAsFound() const { return leftAsFound_; }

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
    bool setTarget(const std::string& path, MoWriteTarget target);
    // Opens the file at the target setTarget chose.
    bool openTarget(bool durable);
    // Fails a file of the program's own where kind stands; the report hears it.
    bool refuseOwn(const std::string& path, unsigned mode);
    bool openInPlace();
    bool writeThrough(const char* data, std::size_t size);
    bool flushBuffer();
    bool nameUnnamed();
    void fail(int error);

    std::string target_;
    std::string temp_;   // empty while the file has no name
    int fd_ = -1;
    int error_ = 0;
    std::int64_t position_ = 0;
    bool durable_ = true;
    bool ownFile_ = false;
    bool inPlace_ = false;
    bool leftAsFound_ = false;
    std::vector<char> buffer_;
};

// Writes the bytes as the file at path (UTF-8 when opened), beside it first
// with nothing synced to disk: the files a render, an export or a tool
// writes, and small files of the program's own. An earlier file of that
// name stays as it was until the new one is whole. False with errno set
// when it could not be written, which the report hears (not for a file of
// the program's own left as found, heard as that).
bool MoWriteWholeFile(const UnicodeString& path, const void* data, std::size_t size, MoWriteTarget target);
// The same for a path of bytes (UTF-8 or not), as the system takes it.
bool MoWriteWholeFile(const std::string& path, const void* data, std::size_t size, MoWriteTarget target);

// What stands at path, a link followed, when it is no regular file: "a
// device", "a pipe", "a socket" or "a folder"; null when a regular file or
// nothing stands there. A file of the program's own that it adds to in place
// (its log) is not opened where this answers.
const char* MoNoRegularFileAt(const std::string& path);

// What the guard tells the program's log. The default tells nothing; the
// program installs one that writes its log (app/startup/MoServices.cpp).
class MoWriteReport {
public:
    virtual ~MoWriteReport() = default;
    // MoWriteWholeFile could not write the file; error is the errno why.
    virtual void cannotWrite(const std::string& /*path*/, int /*error*/) {}
    // A file of the program's own was not written: what stands at its path
    // is kind ("a device", "a pipe", "a socket", "a folder"). Heard at each
    // refusal, also of the same path again.
    virtual void leftAsFound(const std::string& /*path*/, const char* /*kind*/) {}
};

// Installs the report, from any thread's point of view at once; null puts
// the default back. Returns the one installed before.
MoWriteReport* MoSetWriteReport(MoWriteReport* report);
