#pragma once
// Streams, the text writer and the shift state of the runtime library.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <string>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;
    // Read and Write return the number of bytes moved.
    virtual int Read(void* buffer, int count) = 0;
    virtual int Write(const void* buffer, int count) = 0;
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
    virtual std::int64_t Size();

    // All or nothing: a short transfer raises EReadError / EWriteError.
    void ReadBuffer(void* buffer, int count);
    void WriteBuffer(const void* buffer, int count);
};

// Open modes: one access value or fmCreate, combined with a share value.
// Sharing is advisory on this system: every share value opens alike.
enum : std::uint16_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00,   // create, or empty an existing file; read and write
};

// A file on disk. Opening raises EFOpenError / EFCreateError (opening to
// read refuses what is no regular file, MoFileRead.h); a failing system
// read or write raises EInOutError with the system error number.
class TFileStream : public TStream {
public:
    TFileStream(const UnicodeString& fileName, std::uint16_t mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override;
    const UnicodeString& FileName() const { return fileName_; }
    int Handle() const { return fd_; }

private:
    UnicodeString fileName_;
    int fd_ = -1;
};

// Bytes in memory; writing past the end grows them.
class TMemoryStream : public TStream {
public:
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

// Writes text as UTF-8 without a byte-order mark over a stream it does not
// own. With AutoFlush (the default) every Write reaches the stream at once.
class TStreamWriter {
public:
    explicit TStreamWriter(TStream* stream) : stream_(stream) {}
    ~TStreamWriter();
    TStreamWriter(const TStreamWriter&) = delete;
    TStreamWriter& operator=(const TStreamWriter&) = delete;

    void Write(const UnicodeString& text);
    void WriteLine(const UnicodeString& text) { Write(text + NewLine); }
    void Flush();
    void Close();

    bool AutoFlush = true;
    UnicodeString NewLine = u"\n";

private:
    TStream* stream_;
    std::string pending_;
};

// Keys and buttons held during an input event. On this system the Parts'
// Command role is the Ctrl key (ssCommand) and their Control key is Meta
// (ssCtrl).
enum TShiftStateItem : std::uint8_t {
    ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssTouch, ssPen, ssCommand, ssHorizontal,
};

class TShiftState {
public:
    TShiftState() = default;
    TShiftState(std::initializer_list<TShiftStateItem> items) { for (auto i : items) bits_ |= bit(i); }
    bool Contains(TShiftStateItem item) const { return (bits_ & bit(item)) != 0; }
    bool Empty() const { return bits_ == 0; }
    TShiftState& operator<<(TShiftStateItem item) { bits_ |= bit(item); return *this; }
    TShiftState& operator>>(TShiftStateItem item) { bits_ &= ~bit(item); return *this; }
    friend bool operator==(TShiftState a, TShiftState b) { return a.bits_ == b.bits_; }

private:
    static std::uint16_t bit(TShiftStateItem item) { return static_cast<std::uint16_t>(1u << item); }
    std::uint16_t bits_ = 0;
};
