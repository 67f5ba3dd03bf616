/*
 * Turns key values and texts into little-endian bytes and back. Writing takes two passes: the size
 * functions measure a value, the caller allocates, and the writer then fills the buffer without
 * any bounds check, so bodySize and writeBody have to agree byte for byte. Reading goes through
 * one bounds-checked step, take, whose failure sticks, so a chain of reads can be tested once at
 * its end. readBody mirrors the field order of writeBody, and a change to one of the three
 * switches needs the same change in the others.
 */
#include "app/clipboard/MoBinaryIO.h"

#include "app/foundation/MoPath.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoEffectAttr.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoShaderAnime.h"
#include "app/model/MoSignalAttr.h"
#include "app/model/MoUserData.h"
#include "app/model/MoVertexAnime.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoDocumentOwner.h"
#include "app/undo/MoUndoRecording.h"

#include <bit>
#include <memory>
#include <vector>

// ---- reader and writer ----

bool MoBinaryReader::take(std::size_t count, const std::uint8_t** at) {
    // Comparing with remaining() instead of adding count to pos_ keeps a huge count from wrapping
    // around. pos_ never exceeds size_, so the subtraction in remaining() cannot wrap either.
    if (failed_ || count > remaining()) {
        failed_ = true;
        return false;
    }
    *at = data_ + pos_;
    pos_ += count;
    return true;
}

bool MoBinaryReader::readInt32(std::int32_t& value) {
    const std::uint8_t* p;
    if (!take(4, &p)) return false;
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not
    // shift into a sign bit. The bytes 2C 01 00 00 give 44 + 256 = 300.
    value = static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                      std::uint32_t(p[3]) << 24);
    return true;
}

bool MoBinaryReader::readFloat(float& value) {
    std::int32_t bits;
    if (!readInt32(bits)) return false;
    // The bits are reinterpreted, not converted: 0x3F800000 becomes 1.0.
    value = std::bit_cast<float>(bits);
    return true;
}

bool MoBinaryReader::readByte(std::uint8_t& value) {
    const std::uint8_t* p;
    if (!take(1, &p)) return false;
    value = *p;
    return true;
}

bool MoBinaryReader::readBool(bool& value) {
    std::uint8_t byte;
    if (!readByte(byte)) return false;
    value = byte != 0;
    return true;
}

bool MoBinaryReader::readString(UnicodeString& text) {
    std::int32_t count;
    if (!readInt32(count)) return false;
    const std::uint8_t* p;
    // Dividing the remaining bytes avoids multiplying an unchecked count: with 10 bytes left, a
    // count of 2 passes and 3 is refused. A negative or oversized count is caught before take
    // runs, so failed_ has to be set here for later reads to fail too.
    if (count < 0 || static_cast<std::size_t>(count) > remaining() / 4 || !take(std::size_t(count) * 4, &p)) {
        failed_ = true;
        return false;
    }
    std::u16string units(static_cast<std::size_t>(count), u'\0');
    // Only the low two bytes of each 32-bit unit are used; the upper two are ignored.
    for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(p[4 * i] | p[4 * i + 1] << 8);
    text = UnicodeString(std::move(units));
    return true;
}

bool MoBinaryReader::skip(std::size_t count) {
    const std::uint8_t* p;
    return take(count, &p);
}

// The part starts with its own position and failure flag. A failed read inside it leaves this
// reader usable and already positioned behind the block, which lets a caller drop one damaged or
// unknown block and go on with the next.
bool MoBinaryReader::sub(std::size_t count, MoBinaryReader& part) {
    const std::uint8_t* p;
    if (!take(count, &p)) return false;
    part = MoBinaryReader(p, count);
    return true;
}

void MoBinaryWriter::writeInt32(std::int32_t value) {
    // Shifting the unsigned form gives the two's complement bytes of negative numbers: -1 is
    // written as FF FF FF FF.
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) data_[pos_++] = static_cast<std::uint8_t>(v >> (8 * i));
}

void MoBinaryWriter::writeFloat(float value) { writeInt32(std::bit_cast<std::int32_t>(value)); }

void MoBinaryWriter::writeString(const UnicodeString& text) {
    writeInt32(text.Length());
    for (char16_t unit : text.str()) writeInt32(unit);
}

void MoBinaryWriter::writeZeros(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) data_[pos_++] = 0;
}

// ---- value bodies ----

namespace {

using V = MoKeyValueType;

// The texts a cell reference carries to another editor.
struct CellTexts {
    // All four stay empty when the reference has no cell or the cell has no map.
    UnicodeString mapName, cellName, mapPath, imagePath;
};

// Runs once while measuring and again while writing. The names, paths and base directories must
// not change between the two, or the measured size no longer fits the bytes written.
CellTexts cellTexts(const MoCellRef& ref) {
    CellTexts t;
    const MoCell* cell = ref.getCell();
    if (!cell || !cell->cellMap) return t;
    const MoCellMap* map = cell->cellMap;
    // The map's own project is preferred, and the current one stands in when the map has none.
    // With neither, the base directory passed to combine is empty.
    const MoDocumentOwner* project = map->project ? map->project : MoCurrentProject();
    t.mapName = map->name;
    t.cellName = cell->name;
    t.mapPath = MoPath::combine(project ? project->getBaseDirectory(MoBaseDirType::cellMap) : UnicodeString(), map->path);
    t.imagePath =
        MoPath::combine(project ? project->getBaseDirectory(MoBaseDirType::image) : UnicodeString(), map->imagePath);
    return t;
}

// One count word and one word per UTF-16 unit: "ab" takes 4 + 8 = 12 bytes, an empty text 4.
int stringSize(const UnicodeString& text) { return 4 + 4 * text.Length(); }

// Tells whether a parameter is followed by a value word. Measuring, writing and reading all ask
// here, so a new type with a value needs only this one change to stay in step.
bool hasParamValue(MoSignalParamType type) {
    return type == MoSignalParamType::index || type == MoSignalParamType::integer ||
           type == MoSignalParamType::floating;
}

// Size of a body, without the type code; -1 for an unknown type.
int bodySize(const MoKeyValue& value) {
    switch (value.valueType) {
    case V::boolean: return 1;
    case V::integer:
    case V::floating: return 4;
    case V::cellRef: {
        const MoCellRef& ref = value.get<MoCellRef>();
        const CellTexts t = cellTexts(ref);
        // The 4 between the texts is mapId.
        return stringSize(t.mapName) + stringSize(t.cellName) + stringSize(t.mapPath) + stringSize(t.imagePath) + 4 +
               stringSize(ref.name);
    }
    case V::partsColor:
    // Three leading words take 12 bytes; the other 80 hold five colour values of 16 bytes, the
    // single color and four corners.
    case V::colorBlend: return 92;
    // The id is followed by four floats.
    case V::shader: return stringSize(value.get<MoShaderAnime>().id) + 16;
    // One leading word and four vectors of 12 bytes: 4 + 48 = 52.
    case V::vertex: return 52;
    // Four one-byte flags, the integer, the point with its leading word (12), the rectangle with
    // its leading word (20), then the text.
    case V::userData: return 4 + 4 + 12 + 20 + stringSize(value.get<MoUserData>().string);
    case V::signal: {
        // Starts with the command count. Each command then adds its active byte, its id, a
        // parameter count and its note.
        int size = 4;
        for (const MoSignalCommand& c : value.get<MoSignalAttr>().commands) {
            size += 1 + stringSize(c.commandId) + 4 + stringSize(c.note);
            for (const MoSignalParam& p : c.params) {
                size += stringSize(p.paramId) + 4;
                if (hasParamValue(p.type)) size += 4;
            }
        }
        return size;
    }
    case V::instance: {
        const MoInstanceAttr& i = value.get<MoInstanceAttr>();
        // Four flag bytes, loopNum, the start label and offset, then the end label. The closing 16
        // bytes are endOffset, speed and eight zero bytes.
        return 4 + 4 + stringSize(i.startLabel) + 4 + stringSize(i.endLabel) + 16;
    }
    // A leading word, startTime, speed, and the flag padded to four bytes.
    case V::effect: return 16;
    // A count and 12 bytes per offset, so three offsets take 4 + 36 = 40 bytes.
    case V::deform: return 4 + 12 * static_cast<int>(value.get<MoDeformAttr>().offsets.size());
    default: return -1;
    }
}

// Record images start with a word that carries no data.
void writeVector(MoBinaryWriter& w, const MoVector2& v) {
    w.writeInt32(0);
    w.writeFloat(v.x);
    w.writeFloat(v.y);
}

bool readVector(MoBinaryReader& r, MoVector2& v) { return r.skip(4) && r.readFloat(v.x) && r.readFloat(v.y); }

// Writes 16 bytes: two empty words, one byte per channel in the order r, g, b, a, and the rate.
void writeColorValue(MoBinaryWriter& w, const MoColorValue& c) {
    w.writeInt32(0);
    w.writeInt32(0);
    for (unsigned char byte : {c.rgba.r, c.rgba.g, c.rgba.b, c.rgba.a}) w.writeByte(byte);
    w.writeFloat(c.rate);
}

bool readColorValue(MoBinaryReader& r, MoColorValue& c) {
    return r.skip(8) && r.readByte(c.rgba.r) && r.readByte(c.rgba.g) && r.readByte(c.rgba.b) &&
           r.readByte(c.rgba.a) && r.readFloat(c.rate);
}

// Enumerated fields outside their table read as -1, as unknown names do.
template <typename E>
bool readEnumOrUnknown(MoBinaryReader& r, E& value) {
    std::int32_t raw;
    if (!r.readInt32(raw)) return false;
    // An out-of-range number does not fail the read, so the rest of the value is still used. The
    // number equal to E::num is already outside, since valid ones end one below it.
    value = static_cast<E>(raw >= 0 && raw < static_cast<std::int32_t>(E::num) ? raw : -1);
    return true;
}

// The field order here is the format itself. An unknown type would write nothing, but WriteValue
// has refused it before calling.
void writeBody(MoBinaryWriter& w, const MoKeyValue& value) {
    switch (value.valueType) {
    case V::boolean: w.writeBool(value.get<bool>()); break;
    case V::integer: w.writeInt32(value.get<int>()); break;
    case V::floating: w.writeFloat(value.get<float>()); break;
    case V::cellRef: {
        const MoCellRef& ref = value.get<MoCellRef>();
        const CellTexts t = cellTexts(ref);
        for (const UnicodeString* text : {&t.mapName, &t.cellName, &t.mapPath, &t.imagePath}) w.writeString(*text);
        w.writeInt32(ref.mapId);
        w.writeString(ref.name);
        break;
    }
    case V::partsColor:
    case V::colorBlend: {
        // The two holders store different types, so each is fetched as its own type and then
        // viewed through the shared base. Casting both branches to the same reference type keeps
        // the conditional from copying the object.
        const MoColorAnime& c = value.valueType == V::partsColor
                                    ? static_cast<const MoColorAnime&>(value.get<MoPartsColorAnime>())
                                    : static_cast<const MoColorAnime&>(value.get<MoColorBlendAnime>());
        w.writeInt32(0);
        w.writeInt32(static_cast<std::int32_t>(c.target));
        w.writeInt32(static_cast<std::int32_t>(c.blendType));
        writeColorValue(w, c.color);
        for (const MoColorValue& corner : c.colors) writeColorValue(w, corner);
        break;
    }
    case V::shader: {
        const MoShaderAnime& s = value.get<MoShaderAnime>();
        w.writeString(s.id);
        for (float p : s.param) w.writeFloat(p);
        break;
    }
    case V::vertex:
        w.writeInt32(0);
        for (const MoVector2& offset : value.get<MoVertexAnime>().offsets) writeVector(w, offset);
        break;
    case V::userData: {
        const MoUserData& u = value.get<MoUserData>();
        for (bool flag : {u.useInteger, u.usePoint, u.useRect, u.useString}) w.writeBool(flag);
        w.writeInt32(u.integer);
        w.writeInt32(0);
        w.writeInt32(u.point.x);
        w.writeInt32(u.point.y);
        w.writeInt32(0);
        for (int n : {u.rect.x, u.rect.y, u.rect.w, u.rect.h}) w.writeInt32(n);
        w.writeString(u.string);
        break;
    }
    case V::signal: {
        const MoSignalAttr& s = value.get<MoSignalAttr>();
        w.writeInt32(static_cast<std::int32_t>(s.commands.size()));
        for (const MoSignalCommand& c : s.commands) {
            w.writeBool(c.active);
            w.writeString(c.commandId);
            w.writeInt32(static_cast<std::int32_t>(c.params.size()));
            for (const MoSignalParam& p : c.params) {
                w.writeString(p.paramId);
                w.writeInt32(static_cast<std::int32_t>(p.type));
                // The word is cast the same way for all three types that have one, and the reader
                // casts it back to unsigned.
                if (hasParamValue(p.type)) w.writeInt32(static_cast<std::int32_t>(p.value));
            }
            w.writeString(c.note);
        }
        break;
    }
    case V::instance: {
        const MoInstanceAttr& i = value.get<MoInstanceAttr>();
        for (bool flag : {i.infinity, i.reverse, i.pingpong, i.independent}) w.writeBool(flag);
        w.writeInt32(i.loopNum);
        w.writeString(i.startLabel);
        w.writeInt32(i.startOffset);
        w.writeString(i.endLabel);
        w.writeInt32(i.endOffset);
        w.writeFloat(i.speed);
        w.writeZeros(8);
        break;
    }
    case V::effect: {
        const MoEffectAttr& e = value.get<MoEffectAttr>();
        w.writeInt32(0);
        w.writeInt32(e.startTime);
        w.writeFloat(e.speed);
        w.writeBool(e.independent);
        // Pads the one-byte flag, bringing the body to the 16 bytes that bodySize reports.
        w.writeZeros(3);
        break;
    }
    case V::deform: {
        const auto& offsets = value.get<MoDeformAttr>().offsets;
        w.writeInt32(static_cast<std::int32_t>(offsets.size()));
        for (const MoVector2& offset : offsets) writeVector(w, offset);
        break;
    }
    default: break;
    }
}

// The cell of the current project with the map and cell names, or null.
MoCell* findCell(const UnicodeString& mapName, const UnicodeString& cellName) {
    const MoDocumentOwner* project = MoCurrentProject();
    // Empty names are what a reference without a cell was written with, so they end the search
    // before the maps are collected.
    if (!project || mapName.IsEmpty() || cellName.IsEmpty()) return nullptr;
    // Stays in scope until the function returns, so it covers both collecting the maps and looking
    // up the cell.
    MoUndoRecordingGuard notRecorded;
    std::vector<MoCellMap*> maps;
    project->getCellMaps(maps);
    // The first map with the name decides. If it lacks the cell, later maps of the same name are
    // not tried.
    for (MoCellMap* map : maps)
        if (map->name == mapName) return map->findCellByName(cellName);
    return nullptr;
}

// Fills the holder in place, so after a false result it may be half filled and has to be
// discarded, as ReadValue does.
bool readBody(MoBinaryReader& r, MoKeyValue& value) {
    switch (value.valueType) {
    case V::boolean: return r.readBool(value.get<bool>());
    case V::integer: return r.readInt32(value.get<int>());
    case V::floating: return r.readFloat(value.get<float>());
    case V::cellRef: {
        MoCellRef& ref = value.get<MoCellRef>();
        CellTexts t;
        if (!(r.readString(t.mapName) && r.readString(t.cellName) && r.readString(t.mapPath) &&
              r.readString(t.imagePath) && r.readInt32(ref.mapId) && r.readString(ref.name)))
            return false;
        // The two paths are read only to get past them; the lookup uses the names alone. When
        // nothing matches, the cell is set to null and the value still counts as read.
        ref.setCell(findCell(t.mapName, t.cellName));
        return true;
    }
    case V::partsColor:
    case V::colorBlend: {
        MoColorAnime& c = value.valueType == V::partsColor
                              ? static_cast<MoColorAnime&>(value.get<MoPartsColorAnime>())
                              : static_cast<MoColorAnime&>(value.get<MoColorBlendAnime>());
        if (!(r.skip(4) && readEnumOrUnknown(r, c.target) && readEnumOrUnknown(r, c.blendType) &&
              readColorValue(r, c.color)))
            return false;
        for (MoColorValue& corner : c.colors)
            if (!readColorValue(r, corner)) return false;
        return true;
    }
    case V::shader: {
        MoShaderAnime& s = value.get<MoShaderAnime>();
        if (!r.readString(s.id)) return false;
        for (float& p : s.param)
            if (!r.readFloat(p)) return false;
        return true;
    }
    case V::vertex: {
        if (!r.skip(4)) return false;
        for (MoVector2& offset : value.get<MoVertexAnime>().offsets)
            if (!readVector(r, offset)) return false;
        return true;
    }
    case V::userData: {
        MoUserData& u = value.get<MoUserData>();
        return r.readBool(u.useInteger) && r.readBool(u.usePoint) && r.readBool(u.useRect) && r.readBool(u.useString) &&
               r.readInt32(u.integer) && r.skip(4) && r.readInt32(u.point.x) && r.readInt32(u.point.y) && r.skip(4) &&
               r.readInt32(u.rect.x) && r.readInt32(u.rect.y) && r.readInt32(u.rect.w) && r.readInt32(u.rect.h) &&
               r.readString(u.string);
    }
    case V::signal: {
        MoSignalAttr& s = value.get<MoSignalAttr>();
        std::int32_t commands;
        // The count needs no upper limit: every command takes at least 13 bytes (flag, two empty
        // texts, parameter count), so an inflated count soon runs into a failing read instead of a
        // large allocation.
        if (!r.readInt32(commands) || commands < 0) return false;
        for (std::int32_t i = 0; i < commands; ++i) {
            MoSignalCommand c;
            std::int32_t params;
            if (!(r.readBool(c.active) && r.readString(c.commandId) && r.readInt32(params)) || params < 0) return false;
            for (std::int32_t j = 0; j < params; ++j) {
                MoSignalParam p;
                std::int32_t bits = 0;
                if (!(r.readString(p.paramId) && readEnumOrUnknown(r, p.type))) return false;
                // A type read as unknown has no value word, which matches the writer. The value
                // then stays 0.
                if (hasParamValue(p.type) && !r.readInt32(bits)) return false;
                p.value = static_cast<std::uint32_t>(bits);
                c.params.push_back(std::move(p));
            }
            if (!r.readString(c.note)) return false;
            s.commands.push_back(std::move(c));
        }
        return true;
    }
    case V::instance: {
        MoInstanceAttr& i = value.get<MoInstanceAttr>();
        return r.readBool(i.infinity) && r.readBool(i.reverse) && r.readBool(i.pingpong) && r.readBool(i.independent) &&
               r.readInt32(i.loopNum) && r.readString(i.startLabel) && r.readInt32(i.startOffset) &&
               r.readString(i.endLabel) && r.readInt32(i.endOffset) && r.readFloat(i.speed) && r.skip(8);
    }
    case V::effect: {
        MoEffectAttr& e = value.get<MoEffectAttr>();
        return r.skip(4) && r.readInt32(e.startTime) && r.readFloat(e.speed) && r.readBool(e.independent) &&
               r.skip(3);
    }
    case V::deform: {
        std::int32_t count;
        // Checked before the allocation below, since each offset takes 12 bytes: with 30 bytes
        // left, a count of 2 passes and 3 is refused.
        if (!r.readInt32(count) || count < 0 || static_cast<std::size_t>(count) > r.remaining() / 12) return false;
        auto& offsets = value.get<MoDeformAttr>().offsets;
        offsets.assign(static_cast<std::size_t>(count), MoVector2());
        for (MoVector2& offset : offsets)
            if (!readVector(r, offset)) return false;
        return true;
    }
    default: return false;
    }
}

} // namespace

int MoBinaryIO::GetStringSize(const UnicodeString& text) { return stringSize(text); }

int MoBinaryIO::WriteString(std::uint8_t* destination, const UnicodeString& text) {
    MoBinaryWriter w(destination);
    w.writeString(text);
    return static_cast<int>(w.position());
}

int MoBinaryIO::ReadString(const std::uint8_t* source, int size, UnicodeString* text) {
    // A zero or negative size becomes an empty buffer, so the first read fails and the result is
    // -1.
    MoBinaryReader r(source, size > 0 ? static_cast<std::size_t>(size) : 0);
    // readString assigns the text as its last step, so the caller's text is unchanged on failure.
    return r.readString(*text) ? static_cast<int>(r.position()) : -1;
}

int MoBinaryIO::GetValueSize(const MoKeyValue* value) {
    const int body = value ? bodySize(*value) : -1;
    // The added 4 is the type code in front of the body.
    return body < 0 ? -1 : 4 + body;
}

bool MoBinaryIO::WriteValue(MoBinaryWriter& writer, const MoKeyValue* value) {
    // Measuring first means a missing value or unknown type is refused before a byte is written,
    // leaving the writer's position as it was.
    if (GetValueSize(value) < 0) return false;
    writer.writeInt32(static_cast<std::int32_t>(value->valueType));
    writeBody(writer, *value);
    return true;
}

int MoBinaryIO::WriteValue(const MoKeyValue* value, std::uint8_t* destination) {
    MoBinaryWriter w(destination);
    return WriteValue(w, value) ? static_cast<int>(w.position()) : -1;
}

MoKeyValue* MoBinaryIO::ReadValue(MoBinaryReader& reader) {
    std::int32_t code;
    if (!reader.readInt32(code)) return nullptr;
    // Held by a smart pointer so that a body that fails halfway frees the holder. On success
    // ownership passes to the caller.
    std::unique_ptr<MoKeyValue> value(MoKeyValue::create(static_cast<MoKeyValueType>(code)));
    if (!value || !readBody(reader, *value)) return nullptr;
    return value.release();
}

int MoBinaryIO::ReadValue(MoKeyValue*& value, const std::uint8_t* source, int size) {
    MoBinaryReader r(source, size > 0 ? static_cast<std::size_t>(size) : 0);
    MoKeyValue* read = ReadValue(r);
    if (!read) return -1;
    // Assigned only after success, so the caller's pointer survives a failed read. A previous
    // value is not deleted here. The returned byte count may be less than size when more data
    // follows.
    value = read;
    return static_cast<int>(r.position());
}
