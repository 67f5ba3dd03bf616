/*
 * Carries copied keyframes through the clipboard: groups of key entries, line keys, row steps and
 * a frame length, in that order. The object owns its keyframes and deletes them in clear. Entries
 * without an encodable value are skipped alike when measuring, counting and writing, so GetSize
 * matches what EncodeData produces. Decoding builds a complete second object and swaps its
 * contents in only after the last field was read.
 */
#include "app/clipboard/MoKeyClipboardData.h"

#include "app/clipboard/MoBinaryIO.h"
#include "app/foundation/MoLog.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"

#include <memory>

namespace {

// Five words of 4 bytes and the 44-byte curve: 20 + 44 = 64. The value's bytes come on top.
constexpr int kEntryFixedBytes = 64;   // size, kind, frame, type, curve (44), entry frame

// Runs during static initialization and registers the factory for this kind of clipboard object.
const bool gKeyListRegistered = [] {
    MoRegisterClipboardKind(MoClassId::keyAndTimeList, []() -> MoClipboardObject* { return new MoKeyClipboardData(); });
    return true;
}();

// The encoded size of the key's value, or -1 when the entry is left out.
int valueSize(const MoKeyframeEntry& entry) {
    return entry.key && entry.key->value ? MoBinaryIO::GetValueSize(entry.key->value) : -1;
}

int entriesSize(const std::vector<MoKeyframeEntry>& entries) {
    int size = 4;
    for (const MoKeyframeEntry& e : entries)
        if (const int s = valueSize(e); s >= 0) size += kEntryFixedBytes + s;
    return size;
}

void writeEntries(MoBinaryWriter& w, const std::vector<MoKeyframeEntry>& entries) {
    int count = 0;
    // The count stands before the entries, so it is taken in a pass of its own with the same test
    // as the loop below. Counting a skipped entry would make the reader expect one too many.
    for (const MoKeyframeEntry& e : entries) count += valueSize(e) >= 0;
    w.writeInt32(count);
    for (const MoKeyframeEntry& e : entries) {
        const int size = valueSize(e);
        if (size < 0) continue;
        // Includes the value's type code. With this size the reader can step over a value it does
        // not understand.
        w.writeInt32(size);
        w.writeInt32(static_cast<std::int32_t>(e.kind));
        w.writeInt32(e.key->time);
        w.writeInt32(static_cast<std::int32_t>(e.key->ipType.get()));
        MoWriteCurveBinary(w, e.key->curve);
        MoBinaryIO::WriteValue(w, e.key->value);
        w.writeInt32(e.frame);
    }
}

void deleteKeys(std::vector<MoKeyframeEntry>& entries) {
    for (MoKeyframeEntry& e : entries) delete e.key;
    entries.clear();
}

// Reads a count and that many entries into out. False on any overrun; an
// entry whose value has an unknown type, or whose value does not suit its
// kind, is dropped.
bool readEntries(MoBinaryReader& r, std::vector<MoKeyframeEntry>& out) {
    std::int32_t count;
    if (!r.readInt32(count) || count < 0) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t size, kind, time, type, frame;
        auto key = std::make_unique<MoKeyframe>();
        MoBinaryReader valueBytes(nullptr, 0);
        // The value gets a reader limited to its stated size, while r moves on to the entry's
        // frame. Whatever happens inside the value, r ends at the next entry.
        if (!(r.readInt32(size) && size >= 0 && r.readInt32(kind) && r.readInt32(time) && r.readInt32(type) &&
              MoReadCurveBinary(r, key->curve) && r.sub(static_cast<std::size_t>(size), valueBytes) && r.readInt32(frame)))
            return false;
        key->time = time;
        key->ipType = static_cast<MoInterpolationType>(type);
        key->value = MoBinaryIO::ReadValue(valueBytes);
        // Tested before the null check because both cases return no value: an overrun rejects the
        // whole data, an unknown type only this entry.
        if (valueBytes.failed()) return false;
        if (!key->value) continue;
        // The range test has to come first, since kind is used as an index into the traits table.
        if (kind < 0 || kind >= static_cast<int>(MoAttributeKind::num) ||
            MoAttributeTraitsTable::get(kind).valueType != key->value->valueType) {
            writeLog(MoLogLevel::warning, u"A pasted key of kind %d with a value of type %d was left out.",
                     {kind, static_cast<int>(key->value->valueType)});
            continue;
        }
        // From here the list holds the key as a plain pointer, and deleteKeys has to free it.
        out.emplace_back(static_cast<MoAttributeKind>(kind), key.release(), frame);
    }
    return true;
}

} // namespace

// Writes 44 bytes: a leading word, six floats (24), a padded flag (4), two floats (8) and another
// padded flag (4). kEntryFixedBytes depends on this total.
void MoWriteCurveBinary(MoBinaryWriter& w, const MoCurve& c) {
    w.writeInt32(0);
    for (float f : {c.startT, c.startV, c.endT, c.endV, c.startKeyTime, c.endKeyTime}) w.writeFloat(f);
    w.writeBool(c.savedPrevEnd);
    w.writeZeros(3);
    w.writeFloat(c.savedPrevEndT);
    w.writeFloat(c.savedPrevEndV);
    w.writeBool(c.syncStartEnd);
    w.writeZeros(3);
}

bool MoReadCurveBinary(MoBinaryReader& r, MoCurve& c) {
    return r.skip(4) && r.readFloat(c.startT) && r.readFloat(c.startV) && r.readFloat(c.endT) &&
           r.readFloat(c.endV) && r.readFloat(c.startKeyTime) && r.readFloat(c.endKeyTime) &&
           r.readBool(c.savedPrevEnd) && r.skip(3) && r.readFloat(c.savedPrevEndT) && r.readFloat(c.savedPrevEndV) &&
           r.readBool(c.syncStartEnd) && r.skip(3);
}

MoKeyClipboardData::~MoKeyClipboardData() { clear(); }

// Leaves frameLength as it is; DecodeData overwrites it afterwards.
void MoKeyClipboardData::clear() {
    for (auto& group : keyGroups) deleteKeys(group);
    keyGroups.clear();
    deleteKeys(lineKeys);
    rowSteps.clear();
}

// An empty object takes 16 bytes: the group count, the line key count, the step count and the
// frame length.
std::int32_t MoKeyClipboardData::GetSize() {
    int size = 4;
    for (const auto& group : keyGroups) size += entriesSize(group);
    size += entriesSize(lineKeys);
    size += 4 + 4 * static_cast<int>(rowSteps.size());
    return size + 4;
}

std::int32_t MoKeyClipboardData::EncodeData(std::uint8_t* destination) {
    MoBinaryWriter w(destination);
    w.writeInt32(static_cast<std::int32_t>(keyGroups.size()));
    for (const auto& group : keyGroups) writeEntries(w, group);
    writeEntries(w, lineKeys);
    w.writeInt32(static_cast<std::int32_t>(rowSteps.size()));
    for (int step : rowSteps) w.writeInt32(step);
    w.writeInt32(frameLength);
    return static_cast<std::int32_t>(w.position());
}

std::int32_t MoKeyClipboardData::DecodeData(const std::uint8_t* source, std::int32_t size) {
    MoBinaryReader r(source, size > 0 ? static_cast<std::size_t>(size) : 0);
    // Whatever was decoded before a failure is freed by this object's destructor.
    MoKeyClipboardData read;
    std::int32_t groups, steps;
    bool ok = r.readInt32(groups) && groups >= 0;
    for (std::int32_t i = 0; ok && i < groups; ++i) {
        read.keyGroups.emplace_back();
        ok = readEntries(r, read.keyGroups.back());
    }
    // steps is set only if the reads before it succeeded; the loop below tests ok first and so
    // never uses it unset.
    ok = ok && readEntries(r, read.lineKeys) && r.readInt32(steps) && steps >= 0 &&
         static_cast<std::size_t>(steps) <= r.remaining() / 4;
    for (std::int32_t i = 0; ok && i < steps; ++i) {
        std::int32_t step;
        ok = r.readInt32(step);
        read.rowSteps.push_back(step);
    }
    ok = ok && r.readInt32(read.frameLength);
    if (!ok) {
        writeLog(MoLogLevel::warning, u"Key clipboard data of %d bytes was broken and ignored.", {size});
        return -1;
    }
    // Deletes the old keys before the swaps. The local object is left with empty lists, so its
    // destructor does not touch the keys handed over.
    clear();
    keyGroups.swap(read.keyGroups);
    lineKeys.swap(read.lineKeys);
    rowSteps.swap(read.rowSteps);
    frameLength = read.frameLength;
    return static_cast<std::int32_t>(r.position());
}
