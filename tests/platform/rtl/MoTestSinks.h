#pragma once
// Sinks for the tests of the writers: the write guard's own for a user's
// output at a path, and one in memory that holds the bytes as they come,
// seekable as a regular file's sink is or not as a pipe's, and full after
// a number of bytes.

#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/MoWriteSink.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

// A user's output opened through the guard: the sink for the writer, and the
// file named at the path once committed (dropped when it is not).
class MoGuardedOutput {
public:
    explicit MoGuardedOutput(const std::string& path, MoSinkUse use = MoSinkUse::sequential)
        : sink_(file_.openForWriter(path, MoWriteTarget::userOutput, use)) {}
    explicit operator bool() const { return sink_ != nullptr; }
    MoWriteSink& sink() { return *sink_; }
    bool commit() { return sink_ && file_.commit(); }
    int errorCode() const { return file_.errorCode(); }

private:
    MoAtomicFile file_;
    MoWriteSink* sink_;
};

class MoMemorySink final : public MoWriteSink {
public:
    explicit MoMemorySink(bool seekable = true, std::size_t room = std::numeric_limits<std::size_t>::max())
        : seekable_(seekable), room_(room) {}

    bool write(const void* data, std::size_t size) override {
        if (error_ != 0) return false;
        if (size > room_ || at_ > room_ - size) {
            error_ = ENOSPC;
            return false;
        }
        if (bytes.size() < at_ + size) bytes.resize(at_ + size);
        std::memcpy(&bytes[at_], data, size);
        at_ += size;
        ++writes;
        return true;
    }
    bool flush() override { return error_ == 0; }
    bool seekable() const override { return seekable_; }
    std::int64_t position() const override { return std::int64_t(at_); }
    bool seek(std::int64_t offset) override {
        if (!seekable_ || error_ != 0 || offset < 0) return false;
        at_ = std::size_t(offset);
        return true;
    }
    bool truncate(std::int64_t size) override {
        if (!seekable_ || error_ != 0 || size < 0) return false;
        bytes.resize(std::size_t(size));
        return true;
    }
    int errorCode() const override { return error_; }

    std::string bytes;   // a seek past the end leaves zeros, as a file's hole
    int writes = 0;      // the calls that took bytes

private:
    bool seekable_;
    std::size_t room_;
    std::size_t at_ = 0;
    int error_ = 0;
};
