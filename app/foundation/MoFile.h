#pragma once
// The program's file object for text output and simple reads, its file
// operations with the checks made before touching a file, and the product
// data folder.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>

class TStream;
class TStreamWriter;

class MoFile {
public:
    enum Mode : std::int32_t {
        OpenExisting = 0,
        CreateOrTruncate = 1,
        Append = 2,   // at the end of an existing file, or a new file
    };
    enum Access : std::int32_t { Read = 0, Write = 1, ReadWrite = 2 };

    MoFile() = default;
    virtual ~MoFile();
    MoFile(const MoFile&) = delete;
    MoFile& operator=(const MoFile&) = delete;

    bool open(const UnicodeString& path, Mode mode, Access access);
    void close();
    // Writes the text as UTF-8 (no byte-order mark); it reaches the file at once.
    bool write(const UnicodeString& text);
    bool read(void* buffer, std::int32_t count, std::int32_t* countRead);
    std::int64_t size() const;
    bool isOpen() const { return stream_ != nullptr; }

    static bool exists(const UnicodeString& path, bool followLink);
    // Copy and move refuse, touching nothing: a No to the overwrite
    // question (when asked), a missing source, the same path, a "*" in the
    // destination, an unwritable destination folder.
    static bool copy(const UnicodeString& source, const UnicodeString& destination, bool askBeforeOverwrite);
    static bool move(const UnicodeString& source, const UnicodeString& destination, bool askBeforeOverwrite);
    static bool del(const UnicodeString& path);
    // Moves the file to the user's trash; true only when it got there.
    static bool trash(const UnicodeString& path);
    static bool isPathWritable(const UnicodeString& path);
    // Renames through a temporary name beside the file; on failure the file
    // is back under its old name.
    static bool rename(const UnicodeString& from, const UnicodeString& to);

    // The last failure of any MoFile operation: the system error number,
    // 1000 for another error of the runtime library, -1 otherwise; and its
    // message. Success does not clear them.
    static std::int32_t errorCode;
    static UnicodeString errorMessage;

private:
    TStream* stream_ = nullptr;
    TStreamWriter* writer_ = nullptr;
};

// The product data folder: Documents/Motiloom of the user, or with shared
// the folder of all users. Computed once per process.
const UnicodeString& getProductDataFolder(bool shared);
// Makes sure the folder exists; reports a failure in a message box.
bool ensureProductDataFolder(bool shared);
// Opens a web address (or file URL) with the desktop's default handler.
bool openUrl(const char* address);
