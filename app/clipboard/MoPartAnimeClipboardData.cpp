/*
 * Turns a part and its animation tracks into a flat byte payload and back, and restores parent
 * links between parts that travel in separate entries. Encoding appends two presence flags, the
 * part's fields and then its tracks to one byte vector. Decoding reads the same items in the same
 * order into new objects and swaps them in only after all reads succeed, so the write and read
 * functions must change together. A process-wide table gives the part of each live entry a serial
 * number; a payload carries its parent's number, which ResetReference later matches against the
 * reference records to attach the part.
 */
#include "app/clipboard/MoPartAnimeClipboardData.h"

#include "app/clipboard/MoBinaryIO.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/clipboard/MoKeyClipboardData.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/serialization/MoEditorState.h"

#include <cstring>
#include <map>
#include <memory>

namespace {

// Initialising this constant does the registration, so the kind becomes known when the statics of
// this translation unit are set up.
const bool gPartAnimeRegistered = [] {
    MoRegisterClipboardKind(MoClassId::partAndAnime, []() -> MoClipboardObject* { return new MoPartAnimeClipboardData(); },
                            [](MoClipboardObject* item) -> void* {
                                // The pointer leaves here as a plain void pointer to a MoPart, so
                                // the receiver has to cast it back to exactly MoPart.
                                return static_cast<MoPartAnimeClipboardData*>(item)->part;
                            });
    return true;
}();

// Appends the payload's little-endian items to a byte vector.
class ByteSink {
public:
    // Keeps a reference, not a copy: the vector must outlive the sink.
    explicit ByteSink(std::vector<std::uint8_t>& out) : out_(out) {}
    void int32(std::int32_t value) {
        std::uint8_t bytes[4];
        MoBinaryWriter(bytes).writeInt32(value);
        append(bytes, 4);
    }
    // Stores the bit pattern, not a rounded number: 1.0f is 0x3F800000 and goes out as the bytes
    // 00 00 80 3F.
    void real(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        int32(static_cast<std::int32_t>(bits));
    }
    void byte(std::uint8_t value) { out_.push_back(value); }
    void flag(bool value) { byte(value ? 1 : 0); }
    // The room is reserved first and then filled, so WriteString must write exactly as many bytes
    // as GetStringSize reported.
    void text(const UnicodeString& value) {
        const std::size_t at = grow(static_cast<std::size_t>(MoBinaryIO::GetStringSize(value)));
        MoBinaryIO::WriteString(out_.data() + at, value);
    }
    void curve(const MoCurve& value) {
        const std::size_t at = grow(kMoCurveBinarySize);
        MoBinaryWriter writer(out_.data() + at);
        MoWriteCurveBinary(writer, value);
    }
    void keyValue(const MoKeyValue* value, int size) {
        const std::size_t at = grow(static_cast<std::size_t>(size));
        MoBinaryIO::WriteValue(value, out_.data() + at);
    }
    std::size_t size() const { return out_.size(); }
    // Overwrites four bytes that are already in the vector; at has to be an offset taken from
    // size() just before a placeholder int32 was appended.
    void patch(std::size_t at, std::int32_t value) { MoBinaryWriter(out_.data() + at).writeInt32(value); }

private:
    // Hands back an offset because resize may move the storage, which would leave an earlier
    // pointer into it dangling.
    std::size_t grow(std::size_t n) {
        const std::size_t at = out_.size();
        out_.resize(at + n);
        return at;
    }
    void append(const std::uint8_t* bytes, std::size_t n) { out_.insert(out_.end(), bytes, bytes + n); }
    std::vector<std::uint8_t>& out_;
};

// The order and width of these items are the format that decodePart expects. The constant items
// hold places that the reader skips or discards; dropping one would shift every field after it.
void encodePart(ByteSink& sink, const MoPart& part, std::uint32_t parentIdentity) {
    sink.int32(static_cast<std::int32_t>(parentIdentity));
    sink.text(part.name);
    sink.int32(static_cast<std::int32_t>(part.type));
    sink.int32(static_cast<std::int32_t>(part.boundsType));
    sink.int32(static_cast<std::int32_t>(part.inheritType));
    for (float rate : part.inheritRates) sink.real(rate);
    sink.int32(4);
    sink.int32(static_cast<std::int32_t>(part.wrapMode));
    sink.int32(static_cast<std::int32_t>(part.alphaBlendType));
    sink.int32(1);
    sink.text(part.refAnimePack);
    sink.text(part.refAnime);
    sink.text(part.refEffectName);
    sink.text(UnicodeString());
    sink.flag(part.show);
    sink.flag(part.locked);
    sink.flag(part.expandAttribute);
    sink.flag(part.expandChildren);
    sink.int32(static_cast<std::int32_t>(part.colorLabel));
    sink.text(part.refCellTag);
    sink.int32(0);
    for (unsigned char c : {part.partNameColor.r, part.partNameColor.g, part.partNameColor.b, part.partNameColor.a})
        sink.byte(c);
    sink.flag(part.maskInfluence);
    sink.real(part.boneLength);
    sink.int32(0);
    sink.real(part.bonePosition.x);
    sink.real(part.bonePosition.y);
    sink.real(part.boneRotation);
    sink.int32(part.IKDepth);
    sink.int32(static_cast<std::int32_t>(part.IKRotationArrow));
    sink.int32(0);
    sink.real(0.0f);
    sink.real(0.0f);
    sink.int32(0);
    sink.int32(part.meshWeightType);
    sink.int32(part.meshWeightStrong);
    sink.text(part.meshBind.meshName);
    sink.int32(static_cast<std::int32_t>(part.meshBind.bindInfos.size()));
    for (const MoMeshBindInfo& info : part.meshBind.bindInfos) {
        sink.int32(static_cast<std::int32_t>(info.params.size()));
        for (const MoMeshBindInfo::VerticesParam& p : info.params) {
            sink.int32(p.reserved);
            sink.int32(p.weight);
            sink.text(p.boneName);
            sink.int32(p.boneIndex);
            sink.int32(0);
            sink.real(p.offset.x);
            sink.real(p.offset.y);
            sink.real(p.offset.z);
        }
        sink.int32(info.bindBoneNum);
        sink.flag(info.isBind);
    }
    sink.int32(part.boneIndex);
}

// Tracks in kind order, keys in frame order; keys without a binary value
// form are left out and not counted.
void encodeTracks(ByteSink& sink, const MoPartAnime& partAnime) {
    // The counts are known only after the loops, so a zero is written in their place and patched
    // later. With three keys of which one has no binary form, the key count ends up as 2.
    const std::size_t trackCountAt = sink.size();
    sink.int32(0);
    std::int32_t tracks = 0;
    for (const auto& [kind, track] : partAnime.attrKeyListDic_) {
        sink.int32(static_cast<std::int32_t>(kind));
        const std::size_t keyCountAt = sink.size();
        sink.int32(0);
        std::int32_t keys = 0;
        for (const auto& [time, key] : track->keyframeDic_) {
            // A missing value is treated like one without a binary form. The size is tested before
            // anything is written, so a skipped key leaves no bytes behind.
            const int size = key->value ? MoBinaryIO::GetValueSize(key->value) : -1;
            if (size < 0) continue;
            sink.int32(size);
            sink.int32(key->time);
            sink.int32(static_cast<std::int32_t>(key->ipType.get()));
            sink.curve(key->curve);
            sink.keyValue(key->value, size);
            ++keys;
        }
        sink.patch(keyCountAt, keys);
        ++tracks;
    }
    sink.patch(trackCountAt, tracks);
}

bool readReal(MoBinaryReader& r, float& value) { return r.readFloat(value); }

// The stored number as it stands, unchecked.
template <typename E>
bool readRawEnum(MoBinaryReader& r, E& value) {
    // Goes through a local, so a failed read leaves the target as it was.
    std::int32_t raw;
    if (!r.readInt32(raw)) return false;
    value = static_cast<E>(raw);
    return true;
}

bool decodeBinding(MoBinaryReader& r, MoMeshBind& bind) {
    std::int32_t vertices;
    // A vertex takes at least 9 bytes: influence count 4, bone count 4, flag 1. With 90 bytes
    // left, a count above 10 cannot be true and is refused before reserve allocates for it.
    if (!r.readString(bind.meshName) || !r.readInt32(vertices) || vertices < 0 ||
        static_cast<std::size_t>(vertices) > r.remaining() / 9)
        return false;
    bind.bindInfos.clear();
    bind.bindInfos.reserve(static_cast<std::size_t>(vertices));
    for (std::int32_t v = 0; v < vertices; ++v) {
        MoMeshBindInfo info;
        std::int32_t influences;
        // An influence takes at least 32 bytes: four integers and three floats make 28, and the
        // name's length takes the other 4.
        if (!r.readInt32(influences) || influences < 0 || static_cast<std::size_t>(influences) > r.remaining() / 32)
            return false;
        for (std::int32_t k = 0; k < influences; ++k) {
            MoMeshBindInfo::VerticesParam p;
            if (!(r.readInt32(p.reserved) && r.readInt32(p.weight) && r.readString(p.boneName) &&
                  r.readInt32(p.boneIndex) && r.skip(4) && r.readFloat(p.offset.x) && r.readFloat(p.offset.y) &&
                  r.readFloat(p.offset.z)))
                return false;
            // The runtime record has room for this many influences only.
            if (static_cast<int>(info.params.size()) < MoMeshBind::kMaxInfluences) info.params.push_back(p);
        }
        if (!(r.readInt32(info.bindBoneNum) && r.readBool(info.isBind))) return false;
        // The stored count is replaced by the number of influences kept, since those beyond
        // kMaxInfluences were read but dropped.
        info.bindBoneNum = static_cast<std::int32_t>(info.params.size());
        bind.bindInfos.push_back(std::move(info));
    }
    return true;
}

// Fills the part as it reads, so on false the part is half filled and the caller has to discard
// it. The parent's identity is only handed out here; no link is made yet.
bool decodePart(MoBinaryReader& r, MoPart& part, std::uint32_t& parentIdentity) {
    std::int32_t parent, ignored;
    UnicodeString reserved;
    if (!(r.readInt32(parent) && r.readString(part.name) && readRawEnum(r, part.type) &&
          readRawEnum(r, part.boundsType) && readRawEnum(r, part.inheritType)))
        return false;
    parentIdentity = static_cast<std::uint32_t>(parent);
    for (float& rate : part.inheritRates)
        if (!readReal(r, rate)) return false;
    std::int32_t colorLabel;
    if (!(r.readInt32(ignored) && readRawEnum(r, part.wrapMode) && readRawEnum(r, part.alphaBlendType) &&
          r.readInt32(ignored) && r.readString(part.refAnimePack) && r.readString(part.refAnime) &&
          r.readString(part.refEffectName) && r.readString(reserved) && r.readBool(part.show) &&
          r.readBool(part.locked) && r.readBool(part.expandAttribute) && r.readBool(part.expandChildren) &&
          r.readInt32(colorLabel) && r.readString(part.refCellTag) && r.skip(4)))
        return false;
    part.colorLabel = static_cast<std::uint32_t>(colorLabel);
    std::uint8_t rgba[4];
    for (std::uint8_t& c : rgba)
        if (!r.readByte(c)) return false;
    part.partNameColor = MoRgba<unsigned char>(rgba[0], rgba[1], rgba[2], rgba[3]);
    // The skips of 12 and 4 bytes pass over the four constant items that encodePart writes between
    // IKRotationArrow and meshWeightType.
    return r.readBool(part.maskInfluence) && readReal(r, part.boneLength) && r.skip(4) &&
           readReal(r, part.bonePosition.x) && readReal(r, part.bonePosition.y) && readReal(r, part.boneRotation) &&
           r.readInt32(part.IKDepth) && readRawEnum(r, part.IKRotationArrow) && r.skip(12) && r.skip(4) &&
           r.readInt32(part.meshWeightType) && r.readInt32(part.meshWeightStrong) &&
           decodeBinding(r, part.meshBind) && r.readInt32(part.boneIndex);
}

// Keys whose value cannot be read, does not suit the kind, whose
// interpolation is unknown, or CELL keys without part are dropped; an
// overrun rejects the whole payload.
bool decodeTracks(MoBinaryReader& r, MoPartAnime& partAnime) {
    std::int32_t tracks;
    // Even an empty track needs 8 bytes, its kind and its key count, which caps the count that can
    // be believed.
    if (!r.readInt32(tracks) || tracks < 0 || static_cast<std::size_t>(tracks) > r.remaining() / 8) return false;
    for (std::int32_t t = 0; t < tracks; ++t) {
        std::int32_t kind, keys;
        // A key needs at least 56 bytes: size, time and type make 12, the curve 44. With 560 bytes
        // left, at most 10 keys are accepted.
        if (!r.readInt32(kind) || !r.readInt32(keys) || keys < 0 ||
            static_cast<std::size_t>(keys) > r.remaining() / (12 + kMoCurveBinarySize))
            return false;
        for (std::int32_t k = 0; k < keys; ++k) {
            std::int32_t size, time, type;
            auto key = std::make_unique<MoKeyframe>();
            // Becomes a window on just this key's value bytes. The main reader moves past all of
            // them whatever ReadValue makes of the value, so the next key starts at the right
            // place.
            MoBinaryReader valueBytes(nullptr, 0);
            if (!(r.readInt32(size) && size >= 0 && r.readInt32(time) && r.readInt32(type) &&
                  MoReadCurveBinary(r, key->curve) && r.sub(static_cast<std::size_t>(size), valueBytes)))
                return false;
            key->time = time;
            key->ipType = static_cast<MoInterpolationType>(type);
            key->value = MoBinaryIO::ReadValue(valueBytes);
            if (valueBytes.failed()) return false;
            // These checks wait until the key has been read in full, so that continue drops the
            // key without losing the position in the payload. The kind is tested before it is used
            // to look up the traits table.
            const bool validKind = kind >= 0 && kind < static_cast<int>(MoAttributeKind::num);
            const bool validType = type >= 0 && type < static_cast<int>(MoInterpolationType::num);
            if (!key->value || !validKind || !validType ||
                MoAttributeTraitsTable::get(kind).valueType != key->value->valueType)
                continue;
            const auto attr = static_cast<MoAttributeKind>(kind);
            if (attr == MoAttributeKind::CELL && !partAnime.part) continue;
            // The track is made for the first key that passes the checks, so a kind whose keys
            // were all dropped gets no track.
            MoAttribute* track = partAnime.getAttribute(attr);
            if (!track) {
                track = new MoAttribute(attr, &partAnime);
                partAnime.attrKeyListDic_[attr] = track;
            }
            // The track takes over the key only when it accepts it; a refused key stays with the
            // unique_ptr and is deleted.
            if (track->addKeyframe(key.get())) key.release();
        }
    }
    return true;
}

} // namespace

// The member part is still null from its initializer when setPart runs, so no older identity is
// erased.
MoPartAnimeClipboardData::MoPartAnimeClipboardData(MoPart* part_, MoPartAnime* partAnime_) : partAnime(partAnime_) {
    classId = MoClassId::partAndAnime;
    setPart(part_);
}

// The animation goes first because it refers to the part. The part's identity is withdrawn before
// the delete, so the table never keeps a pointer to a deleted part.
MoPartAnimeClipboardData::~MoPartAnimeClipboardData() {
    delete partAnime;
    MoPart* owned = part;
    setPart(nullptr);
    delete owned;
}

MoPartAnimeClipboardData::Identities& MoPartAnimeClipboardData::identities() {
    static Identities held;
    return held;
}

// Does not delete the part it replaces; the caller keeps that pointer and deletes it afterwards. A
// part set anew gets a new number.
void MoPartAnimeClipboardData::setPart(MoPart* newPart) {
    Identities& ids = identities();
    if (part) ids.byPart.erase(part);
    part = newPart;
    if (!part) return;
    // 0 stands for no identity, so the counter steps over it when it wraps: after 0xFFFFFFFF comes
    // 1.
    if (++ids.last == 0) ids.last = 1;
    ids.byPart[part] = ids.last;
}

// Compares the pointer with the table's keys and never dereferences it, so it can also be asked
// about a pointer that may no longer be valid.
std::uint32_t MoPartAnimeClipboardData::identityOf(const MoPart* p) {
    const std::map<const MoPart*, std::uint32_t>& byPart = identities().byPart;
    const auto it = p ? byPart.find(p) : byPart.end();
    return it == byPart.end() ? 0 : it->second;
}

namespace {

std::vector<std::uint8_t> encodeEntry(const MoPart* part, const MoPartAnime* partAnime, std::uint32_t parentIdentity) {
    std::vector<std::uint8_t> bytes;
    ByteSink sink(bytes);
    // Tracks are written only for an animation that has a part; otherwise the second flag is 0 and
    // nothing follows for it.
    const bool withAnime = partAnime && partAnime->part;
    sink.flag(part != nullptr);
    sink.flag(withAnime);
    if (part) encodePart(sink, *part, parentIdentity);
    if (withAnime) encodeTracks(sink, *partAnime);
    return bytes;
}

} // namespace

// Encodes the entry and counts the bytes. The parent identity always takes four bytes, so passing
// 0 gives the same size as EncodeData with the real one.
std::int32_t MoPartAnimeClipboardData::GetSize() {
    return static_cast<std::int32_t>(encodeEntry(part, partAnime, 0).size());
}

// The destination must have room for GetSize() bytes. A parent that is not the part of a live
// entry is written as 0, and the part then arrives without a parent.
std::int32_t MoPartAnimeClipboardData::EncodeData(std::uint8_t* destination) {
    const std::vector<std::uint8_t> bytes =
        encodeEntry(part, partAnime, part ? identityOf(part->parentPart()) : 0);
    std::memcpy(destination, bytes.data(), bytes.size());
    return static_cast<std::int32_t>(bytes.size());
}

std::int32_t MoPartAnimeClipboardData::DecodeData(const std::uint8_t* source, std::int32_t size) {
    // The two presence flags are the smallest payload, so with this test their reads below need no
    // check of their own.
    if (!source || size < 2) return -1;
    MoBinaryReader r(source, static_cast<std::size_t>(size));
    bool hasPart = false, hasAnime = false;
    r.readBool(hasPart);
    r.readBool(hasAnime);
    std::unique_ptr<MoPart> newPart;
    std::uint32_t parentIdentity = 0;
    if (hasPart) {
        newPart = std::make_unique<MoPart>();
        if (!decodePart(r, *newPart, parentIdentity)) return -1;
    }
    // Declared after newPart, so that on an early return the animation is destroyed before the
    // part it refers to.
    std::unique_ptr<MoPartAnime> newAnime;
    if (hasAnime) {
        newAnime = std::make_unique<MoPartAnime>(MoEditorState().currentAnimation(), newPart.get());
        if (!decodeTracks(r, *newAnime)) return -1;
    }
    // From here nothing can fail. The old animation is deleted before the old part, and setPart
    // drops the old part's identity before that part is deleted.
    delete partAnime;
    partAnime = newAnime.release();
    MoPart* old = part;
    setPart(newPart.release());
    delete old;
    parentRef_ = parentIdentity;
    // Returns the bytes consumed, which may be fewer than size.
    return static_cast<std::int32_t>(r.position());
}

std::int32_t MoPartAnimeClipboardData::GetReferenceCount() { return part ? 1 : 0; }

// Writes the one record that GetReferenceCount announces: the number under which the payloads of
// this part's children name their parent.
std::int32_t MoPartAnimeClipboardData::EncodeReference(MoClipboardReference* records) {
    if (!part) return 0;
    records[0].sourceToken = identityOf(part);
    return 1;
}

std::int32_t MoPartAnimeClipboardData::DecodeReference(MoClipboardReference* records) {
    if (!part) return 0;
    records[0].decodedObject = part;
    return 1;
}

// Relies on the records having been filled by EncodeReference and DecodeReference. If the payload
// named parent 7, the record with sourceToken 7 holds the part to attach to; without such a record
// the part stays a root. A part that already has a parent is left alone, so a second call does not
// move it.
void MoPartAnimeClipboardData::ResetReference(MoClipboardReference* records, std::int32_t count) {
    if (!part || parentRef_ == 0 || part->parent) return;
    for (std::int32_t i = 0; i < count; ++i) {
        if (records[i].sourceToken != parentRef_) continue;
        // Only the part of another live entry can be a parent, and never one
        // that would close a cycle.
        auto* target = static_cast<MoPart*>(records[i].decodedObject);
        // Has to come before the walk up the tree, which dereferences target.
        if (!target || identityOf(target) == 0) return;
        for (const MoTreeNode* up = target; up; up = up->parent)
            if (up == part) return;
        part->insert(target, MoTreeInsertPosition::FirstChild);
        return;
    }
}

// The caller owns the entries appended to out, and through them the copies. Without an animation,
// or for a part that has none in it, the entry carries the part alone.
MoPart* MoPartAnimeClipboardData::createFromParts(std::vector<MoPartAnimeClipboardData*>& out,
                                                  const std::vector<MoPart*>& parts, MoPart* mainPart,
                                                  MoAnime* anime) {
    std::map<const MoPart*, MoPart*> copies;
    MoPart* result = nullptr;
    for (MoPart* p : parts) {
        auto* c = new MoPart(*p);
        if (p == mainPart) result = c;
        copies[p] = c;
        // Finds only copies made so far, so a parent has to stand before its children in parts.
        // Each copy goes in as first child, so of two siblings the one listed later ends up in
        // front.
        if (const auto it = copies.find(p->parentPart()); it != copies.end() && it->first)
            c->insert(it->second, MoTreeInsertPosition::FirstChild);
        MoPartAnime* source = anime ? anime->anime(p) : nullptr;
        MoPartAnime* pa = source ? new MoPartAnime(*source, nullptr, c) : nullptr;
        out.push_back(new MoPartAnimeClipboardData(c, pa));
    }
    if (!result && !out.empty()) result = out.front()->part;
    return result;
}
