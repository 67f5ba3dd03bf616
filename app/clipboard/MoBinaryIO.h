#pragma once
// The clipboard's binary encoding of texts and key values: little-endian
// 32-bit numbers, texts as a count and one 32-bit unit per UTF-16 unit, and
// value records as byte images whose leading words carry no data. Reading
// is checked against the end of the buffer at every step, since the bytes
// may come from another program.

#include "platform/rtl/UnicodeString.h"

#include <cstddef>
#include <cstdint>

class MoKeyValue;

// Reads from a buffer of known size. Once a read would pass the end, it and
// every later read fail and consume nothing.
class MoBinaryReader {
public:
    MoBinaryReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool readInt32(std::int32_t& value);
    bool readFloat(float& value);
    bool readByte(std::uint8_t& value);
    bool readBool(bool& value);   // one byte, true when not 0
    bool readString(UnicodeString& text);
    bool skip(std::size_t count);
    // A reader over the next count bytes; this reader moves past them.
    bool sub(std::size_t count, MoBinaryReader& part);

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }
    bool failed() const { return failed_; }

private:
    bool take(std::size_t count, const std::uint8_t** at);

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Writes into a buffer the caller sized with the matching Get...Size.
class MoBinaryWriter {
public:
    explicit MoBinaryWriter(std::uint8_t* data) : data_(data) {}

    void writeInt32(std::int32_t value);
    void writeFloat(float value);
    void writeByte(std::uint8_t value) { data_[pos_++] = value; }
    void writeBool(bool value) { writeByte(value ? 1 : 0); }
    void writeString(const UnicodeString& text);
    void writeZeros(std::size_t count);

    std::size_t position() const { return pos_; }

private:
    std::uint8_t* data_;
    std::size_t pos_ = 0;
};

class MoBinaryIO {
public:
    // 4 + 4 * length.
    static int GetStringSize(const UnicodeString& text);
    static int WriteString(std::uint8_t* destination, const UnicodeString& text);
    // -1 when the text does not fit in the size bytes.
    static int ReadString(const std::uint8_t* source, int size, UnicodeString* text);

    // Bytes of the encoding with its leading value-type code; -1 for no
    // value or an unknown type.
    static int GetValueSize(const MoKeyValue* value);
    static int WriteValue(const MoKeyValue* value, std::uint8_t* destination);
    // Creates the holder the code names and fills it; a cell reference is
    // resolved by map and cell name in the current project. -1, creating
    // nothing, for an unknown code or a value that overruns the size bytes.
    static int ReadValue(MoKeyValue*& value, const std::uint8_t* source, int size);

    // The same on a stream.
    static bool WriteValue(MoBinaryWriter& writer, const MoKeyValue* value);
    static MoKeyValue* ReadValue(MoBinaryReader& reader);
};
