/*
 * Writes numbers, strings and padding to a stream in one byte order, and lets a table hold offsets
 * to data written before or after it. writeReference leaves a zero placeholder and setReference
 * marks a target, in either order, under the same name in one shared map. fixReferences comes last
 * and needs a seekable stream, since it goes back to fill the placeholders.
 */
#include "Converter/src/common/BinaryDataWriter.h"

#include <bit>
#include <stdexcept>
#include <vector>

void BinaryDataWriter::seekp(int64_t position)
{
    m_os.seekp(static_cast<std::streamoff>(position), std::ios::beg);
}

void BinaryDataWriter::fill(uint8_t value, size_t count)
{
    const std::vector<char> bytes(count, static_cast<char>(value));
    m_os.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void BinaryDataWriter::writeByte(uint8_t value)
{
    m_os.put(static_cast<char>(value));
}

void BinaryDataWriter::align(int32_t alignment)
{
    // The mask gives the distance past the last multiple: at position 70 with alignment 64 it is
    // 6, so 58 zero bytes lead to 128.
    const int32_t remainder = position() & (alignment - 1);
    if (remainder != 0)
        fill(0, static_cast<size_t>(alignment - remainder));
}

void BinaryDataWriter::writeShort(int16_t value)
{
    const auto v = static_cast<uint16_t>(value);
    char bytes[2];
    if (m_endianness == LittleEndian) {
        bytes[0] = static_cast<char>(v & 0xFF);
        bytes[1] = static_cast<char>(v >> 8);
    } else {
        bytes[0] = static_cast<char>(v >> 8);
        bytes[1] = static_cast<char>(v & 0xFF);
    }
    m_os.write(bytes, 2);
}

void BinaryDataWriter::writeInt(int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    char bytes[4];
    for (int i = 0; i < 4; ++i) {
        const int shift = m_endianness == LittleEndian ? 8 * i : 8 * (3 - i);
        bytes[i] = static_cast<char>((v >> shift) & 0xFF);
    }
    m_os.write(bytes, 4);
}

void BinaryDataWriter::writeFloat(float value)
{
    writeInt(std::bit_cast<int32_t>(value));
}

void BinaryDataWriter::writeString(const std::string& text)
{
    m_os.write(text.data(), static_cast<std::streamsize>(text.size()));
    m_os.put('\0');
}

void BinaryDataWriter::writeReference(const std::string& name)
{
    // Starting from the stored entry keeps a dataPos that setReference has already recorded. A
    // second placeholder under the same name replaces the first refPos.
    Reference reference = m_references[name];
    align(4);
    reference.refPos = position();
    m_references[name] = reference;
    writeInt(0);
}

void BinaryDataWriter::setReference(const std::string& name)
{
    Reference reference = m_references[name];
    align(4);
    reference.dataPos = position();
    m_references[name] = reference;
}

void BinaryDataWriter::fixReferences()
{
    const int32_t start = position();
    for (const auto& [name, reference] : m_references) {
        // A target that nothing refers to has no placeholder to patch.
        if (reference.refPos < 0)
            continue;
        if (reference.dataPos < 0)
            throw std::logic_error(name + "に対応する dataPos が記録されていません");
        seekp(reference.refPos);
        writeInt(reference.dataPos);
    }
    // Without this, later writes would continue right after the last patched placeholder.
    seekp(start);
}

int32_t BinaryDataWriter::position() const
{
    if (!m_os.good())
        return -1;
    return static_cast<int32_t>(m_os.tellp());
}
