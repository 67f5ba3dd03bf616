#pragma once
// Fixed-width numbers, padding and strings in a chosen byte order, with
// named 4-byte references that fixReferences patches with the absolute
// stream position of their targets.

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

class BinaryDataWriter {
public:
    enum EndiannessType : int32_t { LittleEndian = 0, BigEndian = 1 };

    struct Reference {
        int32_t refPos = -1;
        int32_t dataPos = -1;
    };

    BinaryDataWriter(std::ostream& os, EndiannessType endianness) : m_os(os), m_endianness(endianness) {}
    virtual ~BinaryDataWriter() = default;

    void seekp(int64_t position);
    void fill(uint8_t value, size_t count);
    void writeByte(uint8_t value);
    void align(int32_t alignment);  // a power of two
    void writeShort(int16_t value);
    void writeInt(int32_t value);
    void writeFloat(float value);
    void writeString(const std::string& text);  // its bytes and one zero byte
    void writeReference(const std::string& name);
    void setReference(const std::string& name);
    // Throws std::logic_error for a placeholder whose target was never set.
    void fixReferences();

private:
    int32_t position() const;

    std::ostream& m_os;
    EndiannessType m_endianness;
    std::map<std::string, Reference> m_references;
};
