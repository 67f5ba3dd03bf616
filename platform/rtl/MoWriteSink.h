#pragma once
// What a writer writes its file into: the write guard hands it out
// (MoAtomicFile::openForWriter) and commits or abandons it once the writer
// is done, so a writer never opens its output by a path. The bytes go in
// order; where the target is a regular file the writer may also go back
// over what it wrote (a header finished at the end). A device or a pipe
// written in place takes the bytes in order only.

#include <cstddef>
#include <cstdint>

// Said by a writer when it asks for its sink.
enum class MoSinkUse : std::uint8_t {
    // The bytes in order, whatever takes them.
    sequential,
    // The writer goes back over what it wrote: only a regular file serves,
    // and a device or a pipe is refused before anything is opened there.
    seeks,
};

class MoWriteSink {
public:
    virtual ~MoWriteSink() = default;

    // Buffered. The first failure is kept (errorCode) and later writes are
    // dropped; false once the sink has failed.
    virtual bool write(const void* data, std::size_t size) = 0;
    // Hands what is buffered on; false once the sink has failed.
    virtual bool flush() = 0;
    // Whether seek and truncate can work: the target is a regular file.
    virtual bool seekable() const = 0;
    // Where the next byte goes, from the start (the bytes written so far
    // where the sink cannot seek).
    virtual std::int64_t position() const = 0;
    // Moves to offset from the start; false, with nothing moved, where the
    // sink cannot seek or has failed.
    virtual bool seek(std::int64_t offset) = 0;
    // Cuts the file to size bytes, the position unchanged; false as seek.
    virtual bool truncate(std::int64_t size) = 0;
    // errno of the first failure, 0 while none.
    virtual int errorCode() const = 0;
};
