/*
 * Implements byte streams over a file descriptor and over memory, and a writer that puts UTF-8
 * text on any of them. The base class builds its all-or-nothing transfers and its default Size on
 * the virtual Read, Write and Seek, so a derived stream may move fewer bytes than asked. File
 * errors are raised as exceptions that carry the system's message. The writer does not own its
 * stream, which must outlive the writer or its Close.
 */
#include "platform/rtl/Classes.h"

#include "platform/rtl/MoFileRead.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::int64_t TStream::Size() {
    // The position is noted first and put back afterwards, so asking for the size does not disturb
    // a reader. A stream that can tell its size without seeking overrides this.
    std::int64_t here = Position();
    std::int64_t end = Seek(0, TSeekOrigin::soEnd);
    Seek(here, TSeekOrigin::soBeginning);
    return end;
}

void TStream::ReadBuffer(void* buffer, int count) {
    int done = 0;
    // A single Read may return only part of what was asked, so this goes on until count is
    // reached; 0 means the end of the stream. When it raises, the bytes read so far are already
    // consumed.
    while (done < count) {
        int n = Read(static_cast<char*>(buffer) + done, count - done);
        if (n <= 0) throw EReadError(u"Stream read error");
        done += n;
    }
}

void TStream::WriteBuffer(const void* buffer, int count) {
    int done = 0;
    while (done < count) {
        int n = Write(static_cast<const char*>(buffer) + done, count - done);
        if (n <= 0) throw EWriteError(u"Stream write error");
        done += n;
    }
}

TFileStream::TFileStream(const UnicodeString& fileName, std::uint16_t mode) : fileName_(fileName) {
    std::string path = fileName.ToUtf8();
    // The share bits may be combined with fmCreate: 0xFF20 still has 0xFF00 in its high byte. The
    // file gets mode 0666 less the process's umask.
    if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            // errno is saved before the message is built, since the calls that build it may change
            // errno.
            int e = errno;
            throw EFCreateError(Format(u"Cannot create file \"%s\". %s", {fileName, SysErrorMessage(e)}));
        }
        return;
    }
    // The low two bits hold the access value; the share bits above them are ignored.
    int access = mode & 0x3;
    if (access == fmOpenRead) {
        fd_ = MoOpenToRead(path.c_str());
    } else {
        int flags = access == fmOpenWrite ? O_WRONLY : O_RDWR;
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC);
    }
    if (fd_ < 0) {
        int e = errno;
        throw EFOpenError(Format(u"Cannot open file \"%s\". %s", {fileName, SysErrorMessage(e)}));
    }
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

int TFileStream::Read(void* buffer, int count) {
    if (count <= 0) return 0;
    ssize_t n;
    // A signal that arrives before any byte is moved gives EINTR, which is no failure, so the call
    // is repeated. Fewer bytes than count is a normal result, and 0 is the end of the file.
    do n = ::read(fd_, buffer, static_cast<std::size_t>(count)); while (n < 0 && errno == EINTR);
    if (n < 0) {
        int e = errno;
        throw EInOutError(SysErrorMessage(e), e);
    }
    return static_cast<int>(n);
}

int TFileStream::Write(const void* buffer, int count) {
    if (count <= 0) return 0;
    ssize_t n;
    do n = ::write(fd_, buffer, static_cast<std::size_t>(count)); while (n < 0 && errno == EINTR);
    if (n < 0) {
        int e = errno;
        throw EInOutError(SysErrorMessage(e), e);
    }
    return static_cast<int>(n);
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (r < 0) {
        int e = errno;
        throw EInOutError(SysErrorMessage(e), e);
    }
    return r;
}

std::int64_t TFileStream::Size() {
    // Asks the descriptor directly, so unlike the base version it leaves the file position alone.
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        int e = errno;
        throw EInOutError(SysErrorMessage(e), e);
    }
    return st.st_size;
}

TStreamWriter::~TStreamWriter() {
    // An exception that escapes a destructor would end the program, so failures of this last flush
    // are swallowed. Call Flush or Close first to learn of them.
    try {
        Flush();
    } catch (const Exception&) {
        // Nothing to report to from a destructor; Flush reports to callers.
    }
}

void TStreamWriter::Write(const UnicodeString& text) {
    if (!stream_) throw EStreamError(u"Writer is closed");
    pending_ += text.ToUtf8();
    if (AutoFlush) Flush();
}

void TStreamWriter::Flush() {
    if (pending_.empty() || !stream_) return;
    std::string bytes;
    // The text is taken out of pending_ before the write, so if the write raises, neither a later
    // Flush nor the destructor sends the same bytes twice.
    bytes.swap(pending_);
    stream_->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
}

void TStreamWriter::Close() {
    // If the flush raises, the stream stays attached. After a successful Close, Write raises and
    // Flush does nothing.
    Flush();
    stream_ = nullptr;
}

int TMemoryStream::Read(void* buffer, int count) {
    if (count <= 0 || position_ >= bytes_.size()) return 0;
    const std::size_t n = std::min(static_cast<std::size_t>(count), bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<int>(n);
}

int TMemoryStream::Write(const void* buffer, int count) {
    if (count <= 0) return 0;
    // After a seek past the end the gap is filled with zero bytes.
    if (position_ > bytes_.size()) bytes_.resize(position_);
    // Overwrites what overlaps and appends the rest in one step: with 10 bytes, position 8 and
    // count 5, two bytes are replaced by five and the size becomes 13.
    bytes_.replace(position_, std::min(static_cast<std::size_t>(count), bytes_.size() - position_),
                   static_cast<const char*>(buffer), static_cast<std::size_t>(count));
    position_ += static_cast<std::size_t>(count);
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                              : origin == TSeekOrigin::soCurrent ? static_cast<std::int64_t>(position_)
                                                                 : static_cast<std::int64_t>(bytes_.size());
    // A target beyond the end is allowed and changes no bytes until something is written; Read
    // returns 0 there. From the end of 10 bytes, an offset of -4 gives position 6.
    const std::int64_t target = base + offset;
    if (target < 0) throw EReadError(u"Stream seek error");
    position_ = static_cast<std::size_t>(target);
    return target;
}
