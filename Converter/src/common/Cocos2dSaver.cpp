/*
 * Writes a motion as linked tables, with one code path serving both binary data and C source. save
 * builds a Context holding the stream, the form and the table names, then writes the images, the
 * frame records, the frame and part tables and last the header. DataWriter and RecordArray hide
 * the difference between the forms for packed records. Binary offsets are named references patched
 * at the end, so every name referred to must also be set; in the C form they are address
 * differences from the header variable.
 */
#include "Converter/src/common/Cocos2dSaver.h"

#include "Converter/src/common/BinaryDataWriter.h"
#include "Converter/src/common/FileUtil.h"
#include "Converter/src/common/MathUtil.h"
#include "Converter/src/common/SaverFrame.h"
#include "Converter/src/common/SaverIndent.h"
#include "Converter/src/common/TextEscape.h"

#include <boost/format.hpp>

#include <bit>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace mo;
using saverutil::FrameParam;

namespace {

const int32_t kFormatVersion = 5;

// The indentation of the C form, a level of its own.
struct Cocos2dSource;
using Indenting = saverutil::Indenting<Cocos2dSource>;
constexpr auto indent = &saverutil::indent<Cocos2dSource>;

// Puts the first character in the highest byte: "MOBA" gives 0x4D4F4241. The little-endian writer
// then stores it as the bytes A, B, O, M.
int32_t toId(const char* magic)
{
    return (int32_t(magic[0]) << 24) + (int32_t(magic[1]) << 16) + (int32_t(magic[2]) << 8) + int32_t(magic[3]);
}

// Ids move up by one: 0 becomes 1, and a parent id of -1 becomes 0. Part, parent and record ids
// must all take this shift, or they no longer match each other.
int32_t toCocos2dPartId(int32_t id) { return id + 1; }
int32_t toCocos2dPartType(int32_t type) { return type == MoPart::Normal ? 0 : 1; }
int32_t toCocos2dPartAlphaBlend(int32_t blend) { return (blend >= 1 && blend <= 3) ? blend : 0; }

// Packs alpha, red, green and blue from the highest byte down: 255, 16, 32, 48 gives 0xFF102030.
// The shifts are done unsigned because an alpha of 128 or more reaches the sign bit.
int32_t calcBlendColor(const MoColor& c)
{
    return int32_t((uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b));
}

// The pattern must use both %1% and %2%, since boost::format throws when placeholders and
// arguments differ in number. The results also serve as reference names, so the writing and the
// setting side must use the same pattern.
std::string format(const char* pattern, const std::string& name, int32_t number)
{
    return (boost::format(pattern) % name % number).str();
}

// The state of one save call. The writer wraps the same stream as os: the binary form goes through
// the writer, the C form straight to os.
struct Context {
    Context(std::ostream& stream, bool binaryForm, textenc::Encoding enc, const Cocos2dSaver::Options& opts,
            const std::string& baseName)
        : os(stream), writer(stream, BinaryDataWriter::LittleEndian), binary(binaryForm), encoding(enc),
          options(opts), name(textescape::toIdentifier(baseName, textescape::Language::C)),
          headerName(name + "_partsData"), imageTableName(name + "_imageData"),
          frameTableName(name + "_frameData"), partTableName(name + "_partData")
    {
    }

    ~Context()
    {
        // On the way out by an exception the offsets are patched as far as
        // their targets exist; the normal path has patched them already.
        if (binary && !fixed) {
            // This can run while another exception is unwinding the stack, and a second one
            // leaving the destructor would end the program.
            try {
                writer.fixReferences();
            } catch (const std::exception&) {
            }
        }
    }

    // The target's distance in bytes from the header variable. This matches the binary form, where
    // the header lies at position 0 and a stream position is therefore already such a distance.
    std::string offsetExpression(const std::string& target) const
    {
        return "(mo_offset)((char*)" + target + " - (char*)&" + headerName + ")";
    }

    std::ostream& os;
    BinaryDataWriter writer;
    bool binary;
    textenc::Encoding encoding;
    Cocos2dSaver::Options options;
    // Must stay declared ahead of the four names below: members are initialised in the order of
    // declaration, and those are built from this one.
    std::string name;
    std::string headerName;
    std::string imageTableName;
    std::string frameTableName;
    std::string partTableName;
    // save sets this just before it patches, so that an exception from that pass does not start a
    // second one in the destructor.
    bool fixed = false;
};

// Writes record items: little-endian through the writer in the binary form,
// 16-bit units as text in the C form.
class DataWriter {
public:
    explicit DataWriter(Context& context) : m_c(context) {}

    // The separator flag asks for a comma before the first unit and has no effect in the binary
    // form. The first item of a record passes false, because RecordArray has already written the
    // comma between records.
    void writeShort(int32_t value, bool separator)
    {
        if (m_c.binary)
            m_c.writer.writeShort(static_cast<int16_t>(value));
        else
            writeUnits({static_cast<uint16_t>(value)}, separator);
    }

    // The C form puts the low half first, as little-endian storage does: 0x12345678 becomes
    // 0x5678,0x1234.
    void writeInt(int32_t value, bool separator)
    {
        if (m_c.binary)
            m_c.writer.writeInt(value);
        else
            writeUnits({static_cast<uint16_t>(uint32_t(value) & 0xFFFF), static_cast<uint16_t>(uint32_t(value) >> 16)},
                       separator);
    }

    // Ignores its flag and always asks for the comma, so a float cannot be the first item of a
    // record. The bits are kept as they are: 1.0 is 0x3F800000 and appears in C as 0,0x3f80.
    void writeFloat(float value, bool)
    {
        writeInt(std::bit_cast<int32_t>(value), true);
    }

    void writeShortPoint(const MoPoint& p, bool separator)
    {
        writeShort(p.x, separator);
        writeShort(p.y, true);
    }

    void writeIntRect(const MoRect& r, bool separator)
    {
        writeInt(r.left, separator);
        writeInt(r.top, true);
        writeInt(r.right, true);
        writeInt(r.bottom, true);
    }

    void writeIntPoint(const MoPoint& p, bool separator)
    {
        writeInt(p.x, separator);
        writeInt(p.y, true);
    }

    // Length, then the bytes padded with one or two zero bytes to an even
    // count, as 16-bit units with the first byte in the low half.
    void writeString(const std::string& text, bool separator)
    {
        std::string bytes = textenc::convert(text, textenc::SJIS, m_c.encoding);
        // The length is taken after the conversion and before the padding, so it counts the text's
        // bytes in the output encoding without the zeros.
        const size_t n = bytes.size();
        writeShort(static_cast<int32_t>(n), separator);
        // Adding 2 and clearing the lowest bit leaves room for at least one zero: 3 bytes grow to
        // 4, and 4 bytes to 6. The loop below relies on the even count when it reads bytes[i + 1].
        bytes.resize((n + 2) & ~size_t(1), '\0');
        for (size_t i = 0; i < bytes.size(); i += 2)
            writeShort(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8), true);
    }

private:
    void writeUnits(std::initializer_list<uint16_t> units, bool separator)
    {
        bool first = true;
        for (uint16_t unit : units) {
            // The flag governs the first unit alone; later units of the same call always need
            // their comma.
            if (separator || !first)
                m_c.os << ',';
            first = false;
            if (unit == 0) {
                m_c.os << '0';
            } else {
                // The longest text, 0xffff with its closing zero, takes 7 characters.
                char text[8];
                std::snprintf(text, sizeof text, "0x%x", unsigned(unit));
                m_c.os << text;
            }
        }
    }

    Context& m_c;
};

// Used in two ways: without the affine option writeParts removes these parts, and with it they
// stay and carry the flag 0x4.
bool isInvisiblePart(const FrameParam& p)
{
    return FrameParam::isHidden(p) || FrameParam::isInvisible(p) || FrameParam::isRoot(p)
           || FrameParam::isHitTestOrSoundPart(p);
}

// Writes the flags, the part id and then the items that are present. A reader finds the items by
// the flags alone, so they must follow in bit order: a number and a string give flags 9, then the
// number, then the string.
void writeUserData(Context& c, const FrameParam& p)
{
    const MoUserDataValue& data = p.userData.value;
    int32_t flags = 0;
    if (data.hasData()) {
        flags |= data.number ? 1 : 0;
        flags |= data.rect ? 2 : 0;
        flags |= data.point ? 4 : 0;
        flags |= data.string ? 8 : 0;
    }
    DataWriter w(c);
    w.writeShort(flags, false);
    w.writeShort(toCocos2dPartId(p.node->getId()), true);
    if (data.number)
        w.writeInt(*data.number, true);
    if (data.rect)
        w.writeIntRect(*data.rect, true);
    if (data.point)
        w.writeIntPoint(*data.point, true);
    if (data.string)
        w.writeString(*data.string, true);
}

// A record has a flag word, seven fixed fields and then the values whose flag is set, with no
// padding between them. Leaving out a value says that it has its default, so each flag test above
// must agree with its write below, and the order of the writes is part of the format. The result
// tells writeParts which header flags this record needs.
int32_t writeFrameParam(Context& c, const FrameParam& p)
{
    const MoRect rect = saverutil::getPicRect(p);
    const int32_t width = rect.width();
    const int32_t height = rect.height();
    MoPoint origin = saverutil::getOrigin(p);
    // Measures the origin from the bottom edge: at height 40, a y of 10 becomes 30. The flag test
    // and the write below both use the turned value.
    origin.y = height - origin.y;
    // Truncation takes 0.5 to 127. A value of 1.0 gives 255, which needs no flag and is not
    // written.
    const int32_t opacity = mathutil::truncateToInt(p.trans.value * 255.0f);
    const float angle = mathutil::radianToDegree(p.angle.value);
    const MoColorBlendValue& color = p.color.value;

    int32_t flags = 0;
    flags |= p.flipH.value != 0.0f ? 0x1 : 0;
    flags |= p.flipV.value != 0.0f ? 0x2 : 0;
    flags |= isInvisiblePart(p) ? 0x4 : 0;
    // The default origin is the integer half of the size, so at width 5 an x of 2 is left out.
    flags |= origin.x != width / 2 ? 0x10 : 0;
    flags |= origin.y != height / 2 ? 0x20 : 0;
    flags |= angle != 0.0f ? 0x40 : 0;
    flags |= p.scaleX.value != 1.0f ? 0x80 : 0;
    flags |= p.scaleY.value != 1.0f ? 0x100 : 0;
    flags |= opacity < 255 ? 0x200 : 0;
    // The four corners take the bits 0x400, 0x800, 0x1000 and 0x2000, and a corner without an
    // offset takes no space in the record.
    for (int i = 0; i < 4; ++i)
        flags |= p.vertex.value.points[i].isZero() ? 0 : (0x400 << i);
    // One colour for the whole part uses 0x4000, while corner colours use 0x8000 to 0x40000. The
    // two types exclude each other, and a colour with alpha 0 is not written.
    if (color.blend != 0 && color.type == MoColorBlendValue::WholeColorBlend && color.colors[0].a > 0)
        flags |= 0x4000;
    if (color.blend != 0 && color.type == MoColorBlendValue::VertexColorBlend) {
        for (int i = 0; i < 4; ++i)
            flags |= color.colors[i].a > 0 ? (0x8000 << i) : 0;
    }

    DataWriter w(c);
    w.writeInt(flags, false);
    w.writeShort(toCocos2dPartId(p.node->getId()), true);
    w.writeShort(rect.left, true);
    w.writeShort(rect.top, true);
    w.writeShort(width, true);
    w.writeShort(height, true);
    w.writeFloat(p.posX.value, true);
    w.writeFloat(p.posY.value, true);
    if (flags & 0x10)
        w.writeShort(origin.x, true);
    if (flags & 0x20)
        w.writeShort(origin.y, true);
    if (flags & 0x40)
        w.writeFloat(angle, true);
    if (flags & 0x80)
        w.writeFloat(p.scaleX.value, true);
    if (flags & 0x100)
        w.writeFloat(p.scaleY.value, true);
    if (flags & 0x200)
        w.writeShort(opacity, true);
    for (int i = 0; i < 4; ++i) {
        if (flags & (0x400 << i))
            w.writeShortPoint(p.vertex.value.points[i], true);
    }
    const int32_t colorFlags = 0x4000 | 0x8000 | 0x10000 | 0x20000 | 0x40000;
    if (flags & colorFlags) {
        const int32_t method = color.blend - 1;
        // Blend 1 to 4 becomes method 0 to 3. The unsigned comparison catches negative methods
        // too, as they turn into very large numbers.
        if (static_cast<uint32_t>(method) > 3)
            throw std::logic_error("Not blend type");
        w.writeShort(method, true);
        if (flags & 0x4000)
            w.writeInt(calcBlendColor(color.colors[0]), true);
        for (int i = 0; i < 4; ++i) {
            if (flags & (0x8000 << i))
                w.writeInt(calcBlendColor(color.colors[i]), true);
        }
    }
    // 0x3C00 covers the four corner offset bits. The result is 1 for offsets, 2 for colours, 3 for
    // both, and writeParts merges it into the header flags.
    return ((flags & 0x3C00) ? 1 : 0) + ((flags & colorFlags) ? 2 : 0);
}

std::string imagePath(const Context& c, const MoImage& image)
{
    return c.options.notModifyImagePath ? image.getPath() : FileUtil::fileNameOf(image.getPath());
}

// Writes the path strings first and then a table of offsets to them, closed by a zero entry. With
// an empty list the table is still written, because the header refers to it.
void writeImageList(Context& c, const MoImageList& images)
{
    std::ostream& os = c.os;
    for (const MoImagePtr& image : images.getImages()) {
        const std::string stringName = format("%1%_image_%2%", c.name, image->getId());
        if (c.binary) {
            c.writer.setReference(stringName);
            c.writer.writeString(imagePath(c, *image));
        } else {
            os << "static const char " << stringName << "[] = \""
               << textescape::escapeC(imagePath(c, *image), c.encoding) << "\";\n";
        }
    }
    if (c.binary) {
        // setReference aligns before it records the position, so the table starts exactly at its
        // first entry and the 4-byte entries need no padding between them.
        c.writer.setReference(c.imageTableName);
        for (const MoImagePtr& image : images.getImages())
            c.writer.writeReference(format("%1%_image_%2%", c.name, image->getId()));
        c.writer.writeInt(0);
        return;
    }
    // Unlike the other tables this one is not static, so other C sources can reach the paths as
    // plain pointers.
    os << "const char* " << c.name << "_images[] = {\n";
    for (const MoImagePtr& image : images.getImages()) {
        Indenting level;
        os << indent << format("%1%_image_%2%", c.name, image->getId()) << ",\n";
    }
    {
        Indenting level;
        os << indent << "0\n";
    }
    os << "};\n";
    os << "static const mo_offset " << c.imageTableName << "[] = {\n";
    for (const MoImagePtr& image : images.getImages()) {
        Indenting level;
        os << indent << c.offsetExpression(format("%1%_image_%2%", c.name, image->getId())) << ",\n";
    }
    {
        Indenting level;
        os << indent << "0\n";
    }
    os << "};\n";
}

// Opens an array of records (a target in the binary form, a declaration in
// the C form); `record` starts each record and `close` ends the array.
class RecordArray {
public:
    RecordArray(Context& c, const std::string& name) : m_c(c)
    {
        if (m_c.binary)
            m_c.writer.setReference(name);
        else
            m_c.os << "static const mo_u16 " << name << "[] = {\n";
    }

    // Hands back what the callable returns, which is how the flags from writeFrameParam reach
    // writeParts; writeUserData returns nothing. The binary form puts nothing between records, so
    // only the start of the array is aligned.
    template <typename Write>
    auto record(Write write)
    {
        if (m_c.binary)
            return write();
        if (m_count++ > 0)
            m_c.os << ",\n";
        Indenting level;
        m_c.os << indent;
        return write();
    }

    void close()
    {
        if (!m_c.binary)
            m_c.os << "\n};\n";
    }

private:
    Context& m_c;
    int m_count = 0;
};

// The counts for one frame, kept because the frame table follows the records of all frames.
struct FrameEntry {
    int32_t partCount = 0;
    int32_t userDataCount = 0;
};

void writeParts(Context& c, const std::shared_ptr<const MoMotion>& motion)
{
    std::ostream& os = c.os;
    // The header flags gather over the whole run: 8 for affine, 4 when a part has a blend mode,
    // and 1 and 2 from the frame records. That is why the header is written last.
    int32_t headerFlags = c.options.affine ? 8 : 0;
    const auto inheritType = c.options.affine ? MoMotionFrameDecoder::NotCalculate : MoMotionFrameDecoder::Calculate;
    const int32_t frameCount = motion->getTotalFrame();

    std::vector<FrameEntry> frames;
    for (int32_t f = 0; f < frameCount; ++f) {
        std::vector<FrameParam> params = saverutil::decodeSortedFrame(motion, f, inheritType, false);
        FrameEntry entry;
        // Counted before undrawn parts are removed, so the user data of a hidden part is kept.
        for (const FrameParam& p : params)
            entry.userDataCount += FrameParam::hasUserData(p) ? 1 : 0;
        if (entry.userDataCount > 0) {
            RecordArray array(c, format("%1%_userData_%2%", c.name, f));
            for (const FrameParam& p : params) {
                if (FrameParam::hasUserData(p))
                    array.record([&] { writeUserData(c, p); });
            }
            array.close();
        }
        if (!c.options.affine)
            std::erase_if(params, isInvisiblePart);
        entry.partCount = static_cast<int32_t>(params.size());
        if (entry.partCount > 0) {
            RecordArray array(c, format("%1%_partFrameData_%2%", c.name, f));
            for (const FrameParam& p : params)
                headerFlags |= array.record([&] { return writeFrameParam(c, p); });
            array.close();
        }
        frames.push_back(entry);
    }

    // The frame table.
    if (c.binary) {
        c.writer.setReference(c.frameTableName);
        for (int32_t f = 0; f < frameCount; ++f) {
            // A frame without records has no target under that name, and a reference to it would
            // make fixReferences throw; a plain 0 stands in its place.
            if (frames[f].partCount)
                c.writer.writeReference(format("%1%_partFrameData_%2%", c.name, f));
            else
                c.writer.writeInt(0);
            if (frames[f].userDataCount)
                c.writer.writeReference(format("%1%_userData_%2%", c.name, f));
            else
                c.writer.writeInt(0);
            // With the two offsets this makes 12 bytes an entry, a multiple of 4, so the next
            // reference adds no padding.
            c.writer.writeShort(static_cast<int16_t>(frames[f].partCount));
            c.writer.writeShort(static_cast<int16_t>(frames[f].userDataCount));
        }
    } else {
        os << "static const MOFrameData " << c.frameTableName << "[] = {\n";
        for (int32_t f = 0; f < frameCount; ++f) {
            if (f > 0)
                os << ",\n";
            Indenting level;
            os << indent << "{ "
               << (frames[f].partCount ? c.offsetExpression(format("%1%_partFrameData_%2%", c.name, f)) : "0")
               << ", "
               << (frames[f].userDataCount ? c.offsetExpression(format("%1%_userData_%2%", c.name, f)) : "0")
               << ", " << frames[f].partCount << ", " << frames[f].userDataCount << " }";
        }
        os << "\n};\n";
    }

    // The part names and the part table.
    const std::vector<MoNodePtr> parts = utilities::listTreeNodes(motion->getRootNode());
    for (size_t i = 0; i < parts.size(); ++i) {
        // The name is built from the position in the list, not from the part id, and the loop over
        // the part table must count the same way.
        const std::string stringName = format("%1%_partName%2%", c.name, int32_t(i));
        const std::string partName = textenc::convert(parts[i]->getName(), textenc::SJIS, c.encoding);
        if (c.binary) {
            c.writer.setReference(stringName);
            c.writer.writeString(partName);
        } else {
            os << "static const char " << stringName << "[] = \"" << textescape::escapeC(partName, c.encoding)
               << "\";\n";
        }
    }
    if (c.binary)
        c.writer.setReference(c.partTableName);
    else
        os << "static const MOPartData " << c.partTableName << "[] = {\n";
    for (size_t i = 0; i < parts.size(); ++i) {
        const MoNode& part = *parts[i];
        const int32_t blend = toCocos2dPartAlphaBlend(part.getAlphaBlend());
        if (blend != 0)
            headerFlags |= 4;
        const std::string stringName = format("%1%_partName%2%", c.name, int32_t(i));
        if (c.binary) {
            c.writer.writeReference(stringName);
            // Six 16-bit values after the 4-byte name offset make an entry of 16 bytes; the last
            // one is a constant 0.
            for (int32_t value : {toCocos2dPartId(part.getId()), toCocos2dPartId(part.getParentId()),
                                  part.getPicId(), toCocos2dPartType(part.getType()), blend, 0})
                c.writer.writeShort(static_cast<int16_t>(value));
        } else {
            if (i > 0)
                os << ",\n";
            Indenting level;
            os << indent << "{ " << c.offsetExpression(stringName) << ", " << toCocos2dPartId(part.getId()) << ", "
               << toCocos2dPartId(part.getParentId()) << ", " << part.getPicId() << ", "
               << toCocos2dPartType(part.getType()) << ", " << blend << " }";
        }
    }
    if (!c.binary)
        os << "\n};\n";

    // The header.
    const int32_t partCount = motion->getRootNode() ? motion->getRootNode()->countTreeNodes() : 0;
    if (c.binary) {
        // Goes back to the 64 zero bytes that save reserved. The header fills 34 of them: four
        // numbers, three offsets and three 16-bit values. The offsets fall at 16, 20 and 24, so
        // writeReference inserts no padding.
        c.writer.seekp(0);
        c.writer.writeInt(-1);
        c.writer.writeInt(toId("MOBA"));
        c.writer.writeInt(kFormatVersion);
        c.writer.writeInt(headerFlags);
        c.writer.writeReference(c.partTableName);
        c.writer.writeReference(c.frameTableName);
        c.writer.writeReference(c.imageTableName);
        c.writer.writeShort(static_cast<int16_t>(partCount));
        c.writer.writeShort(static_cast<int16_t>(frameCount));
        c.writer.writeShort(static_cast<int16_t>(motion->getBaseTickTime()));
        return;
    }
    os << "MOData " << c.headerName << " = {\n";
    Indenting level;
    // The same two words as in the binary form, where -1 has the bits 0xFFFFFFFF.
    os << indent << boost::format("{0x%1$08x, 0x%2$08x},") % 0xFFFFFFFFu % uint32_t(toId("MOBA")) << "\n";
    os << indent << kFormatVersion << ",\n";
    os << indent << headerFlags << ",\n";
    os << indent << c.offsetExpression(c.partTableName) << ",\n";
    os << indent << c.offsetExpression(c.frameTableName) << ",\n";
    os << indent << c.offsetExpression(c.imageTableName) << ",\n";
    os << indent << partCount << ",\n";
    os << indent << frameCount << ",\n";
    os << indent << motion->getBaseTickTime() << "\n";
    os << "};\n";
}

} // namespace

void Cocos2dSaver::save(std::ostream& os, bool binary, textenc::Encoding encoding, const Options& options,
                        const std::shared_ptr<const MoMotion>& motion, const MoImageListPtr& fallbackImages,
                        const std::string& name, const std::string& header)
{
    Context c(os, binary, encoding, options, name);
    if (binary) {
        // Reserves the header's place, which can be filled only when the flags are known. The
        // header text follows at 64 and is padded to the next multiple of 64: a text of 20 bytes
        // ends at 85 with its zero byte, so the image data starts at 128.
        c.writer.fill(0, 64);
        c.writer.writeString(header);
        c.writer.align(64);
    } else {
        os << "// " << header << "\n";
        // The offset expressions take the address of the header variable long before its
        // definition at the end, so it has to be declared here.
        os << "extern MOData " << c.headerName << ";\n";
        os << "\n";
    }

    MoImageListPtr images = motion->getImageList();
    // An empty list counts as missing. Without a fallback an empty list is written, which leaves
    // just the closing zero.
    if ((!images || images->empty()) && fallbackImages)
        images = fallbackImages;
    writeImageList(c, images ? *images : MoImageList());
    if (!binary)
        os << "\n";
    writeParts(c, motion);
    if (!binary)
        os << "\n";
    if (binary) {
        // Has to come before the call, so that the destructor does not patch again if it throws.
        c.fixed = true;
        c.writer.fixReferences();
    }
}
