/*
 * Tests the clipboard entry that carries a part, optionally with its part animation. Entries are
 * encoded and decoded both alone and through the shared clipboard, where the parent links between
 * copied parts must be rebuilt as well. A decode either yields a whole entry or returns -1 and
 * leaves the target as it was, which is tried with shortened payloads and with damaged bytes. Most
 * tests share a part filled with settings away from their defaults, so that a forgotten field
 * shows up as a difference.
 */
#include "app/clipboard/MoPartAnimeClipboardData.h"
#include "app/model/MoCurve.h"

#include "tests/app/model/MoModelTestUtil.h"
#include "tests/app/foundation/MoTestClipboardBlock.h"

#include <cstring>
#include <memory>
#include <set>

using K = MoAttributeKind;

namespace {

// GetSize and EncodeData must agree to the byte, because the buffer is sized from the first and
// filled by the second. Calling this without using the result is therefore a test in itself.
std::vector<std::uint8_t> encode(MoPartAnimeClipboardData& entry) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entry.GetSize()));
    EXPECT_EQ(entry.EncodeData(bytes.data()), static_cast<std::int32_t>(bytes.size()));
    return bytes;
}

// A mesh part with every setting the payload carries away from its default.
MoPart* richPart() {
    // Returned as a raw pointer for the caller to hand to an entry. When the payload gains a
    // setting, give it a value here and a check in the round trip test; left at its default it
    // would compare equal even if it was never written.
    auto* part = new MoPart();
    part->name = u"skin";
    part->type = MoPartType::mesh;
    part->boundsType = MoBoundsType::circle;
    part->inheritType = MoInheritType::self;
    part->inheritRates[3] = 0.125f;
    part->wrapMode = MoTexWrapMode::mirror;
    part->alphaBlendType = MoBlendType::screen;
    part->refAnimePack = u"pack";
    part->refAnime = u"anime";
    part->refEffectName = u"fx";
    // Filled in on purpose: the round trip expects an empty text, which proves something only if
    // the source had one.
    part->text = u"not carried";
    part->show = false;
    part->locked = true;
    part->expandAttribute = true;
    part->expandChildren = false;
    part->colorLabel = 0xFF102030;
    part->refCellTag = u"tag";
    part->partNameColor = MoRgba<unsigned char>(1, 2, 3, 4);
    part->maskInfluence = false;
    part->boneLength = 3.5f;
    part->bonePosition = MoVector2(-1.5f, 2.25f);
    part->boneRotation = 33.0f;
    part->IKDepth = 7;
    part->IKRotationArrow = IkRotationArrow::clockwise;
    part->meshWeightType = 1;
    part->meshWeightStrong = 9;
    part->boneIndex = 4;
    part->meshBind.meshName = u"skin";
    MoMeshBindInfo info;
    MoMeshBindInfo::VerticesParam p;
    p.reserved = 6;
    p.weight = 45;
    p.boneName = u"b";
    p.boneIndex = 2;
    p.offset = MoVector3(0.1f, 0.2f, 0.3f);
    info.params = {p, p};
    info.bindBoneNum = 2;
    info.isBind = true;
    // The second bind info has no vertices, so a filled and an empty list stand next to each other
    // in the payload.
    part->meshBind.bindInfos = {info, MoMeshBindInfo()};
    return part;
}

} // namespace

TEST(MoPartAnimeClipboardDataTest, EmptyEntryAndSizesOfEveryShape) {
    MoPartAnimeClipboardData empty;
    EXPECT_EQ(empty.GetSize(), 2);
    // An entry with nothing in it is two zero bytes; a part that is present turns the first one
    // into 1, as checked below.
    EXPECT_EQ(encode(empty), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(empty.GetReferenceCount(), 0);

    MoTestScene scene;
    scene.track(scene.walk, K::POSX)->addKeyframe(moMakeKey(K::POSX, 2, 1.0f));
    // A part animation without part is not written.
    auto* partless = new MoPartAnime(*scene.walk->anime(&scene.part), nullptr, nullptr);
    partless->part = nullptr;   // a copy keeps the source's part unless told otherwise
    // The animation cannot be restored without its part, so the entry encodes like an empty one,
    // although partAnime is set.
    MoPartAnimeClipboardData animeOnly(nullptr, partless);
    EXPECT_EQ(encode(animeOnly), (std::vector<std::uint8_t>{0, 0}));
    MoPartAnimeClipboardData partOnly(new MoPart());
    EXPECT_EQ(encode(partOnly)[0], 1);
    MoPartAnimeClipboardData rich(richPart());
    MoPart* withAnime = new MoPart();
    // The animation copy is bound to the same part that the entry holds, not to the one in the
    // scene.
    MoPartAnimeClipboardData both(withAnime, new MoPartAnime(*scene.walk->anime(&scene.part), nullptr, withAnime));
    // The sizes are checked inside encode, for a plain part, a part with all its settings and a
    // part with an animation.
    for (MoPartAnimeClipboardData* entry : {&partOnly, &rich, &both}) encode(*entry);
}

TEST(MoPartAnimeClipboardDataTest, EverySettingAndKeyComesBackBitForBit) {
    MoTestScene scene;
    MoAttribute* track = scene.track(scene.walk, K::POSX);
    MoKeyframe* key = moMakeKey(K::POSX, 3, 2.5f, MoInterpolationType::bezier);
    key->curve.startT = 1.25f;
    key->curve.endV = -7.5f;
    key->curve.syncStartEnd = true;
    track->addKeyframe(key);

    MoPart* part = richPart();
    // The source entry must stay alive through the test, because part is compared against the
    // decoded copy below.
    MoPartAnimeClipboardData source(part, new MoPartAnime(*scene.walk->anime(&scene.part), nullptr, part));
    const std::vector<std::uint8_t> bytes = encode(source);
    MoPartAnimeClipboardData back;
    ASSERT_EQ(back.DecodeData(bytes.data(), static_cast<std::int32_t>(bytes.size())),
              static_cast<std::int32_t>(bytes.size()));
    ASSERT_NE(back.part, nullptr);
    const MoPart& p = *back.part;
    EXPECT_EQ(p.name, part->name);
    // Compares the bits of the whole array, so a rate that was rounded on the way would fail.
    EXPECT_EQ(std::memcmp(p.inheritRates, part->inheritRates, sizeof p.inheritRates), 0);
    EXPECT_EQ(p.type, part->type);
    EXPECT_EQ(p.boundsType, part->boundsType);
    EXPECT_EQ(p.inheritType, part->inheritType);
    EXPECT_EQ(p.wrapMode, part->wrapMode);
    EXPECT_EQ(p.alphaBlendType, part->alphaBlendType);
    EXPECT_EQ(p.refAnimePack, part->refAnimePack);
    EXPECT_EQ(p.refAnime, part->refAnime);
    EXPECT_EQ(p.refEffectName, part->refEffectName);
    EXPECT_TRUE(p.text.IsEmpty());
    EXPECT_EQ(p.show, part->show);
    EXPECT_EQ(p.locked, part->locked);
    EXPECT_EQ(p.expandAttribute, part->expandAttribute);
    EXPECT_EQ(p.expandChildren, part->expandChildren);
    EXPECT_EQ(p.colorLabel, part->colorLabel);
    EXPECT_EQ(p.refCellTag, part->refCellTag);
    EXPECT_EQ(p.partNameColor.toARGB(), part->partNameColor.toARGB());
    EXPECT_EQ(p.maskInfluence, part->maskInfluence);
    EXPECT_EQ(p.boneLength, part->boneLength);
    EXPECT_EQ(p.bonePosition.x, part->bonePosition.x);
    EXPECT_EQ(p.bonePosition.y, part->bonePosition.y);
    EXPECT_EQ(p.boneRotation, part->boneRotation);
    EXPECT_EQ(p.IKDepth, part->IKDepth);
    EXPECT_EQ(p.IKRotationArrow, part->IKRotationArrow);
    EXPECT_EQ(p.meshWeightType, part->meshWeightType);
    EXPECT_EQ(p.meshWeightStrong, part->meshWeightStrong);
    EXPECT_EQ(p.boneIndex, part->boneIndex);
    EXPECT_EQ(p.meshBind.meshName, part->meshBind.meshName);
    ASSERT_EQ(p.meshBind.bindInfos.size(), 2u);
    const MoMeshBindInfo& info = p.meshBind.bindInfos[0];
    EXPECT_TRUE(info.isBind);
    ASSERT_EQ(info.params.size(), 2u);
    EXPECT_EQ(info.params[1].reserved, 6);
    EXPECT_EQ(info.params[1].weight, 45);
    EXPECT_EQ(info.params[1].boneName, UnicodeString(u"b"));
    EXPECT_EQ(info.params[1].offset.z, 0.3f);

    ASSERT_NE(back.partAnime, nullptr);
    // The decoded animation must point to the part decoded with it, not to the source part, which
    // may be gone when the payload is pasted.
    EXPECT_EQ(back.partAnime->part, back.part);
    const MoAttribute* got = back.partAnime->getAttribute(K::POSX);
    ASSERT_NE(got, nullptr);
    const MoKeyframe* k = got->findKeyframe(3);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->ipType, MoInterpolationType::bezier);
    // Compares four floats in one run from startT, so startT, startV, endT and endV must stay next
    // to each other in the curve type.
    EXPECT_EQ(std::memcmp(&k->curve.startT, &key->curve.startT, 4 * sizeof(float)), 0);
    EXPECT_TRUE(k->curve.syncStartEnd);
    EXPECT_EQ(k->value->get<float>(), 2.5f);
    // The payload of the copy is the same byte for byte.
    EXPECT_EQ(encode(back), bytes);
}

// Payloads come from other programs: any cut or corruption is refused
// whole and leaves the entry as it was.
TEST(MoPartAnimeClipboardDataTest, ShortOrBrokenPayloadsAreRejectedWhole) {
    MoTestScene scene;
    scene.track(scene.walk, K::POSX)->addKeyframe(moMakeKey(K::POSX, 3, 2.5f));
    MoPart* part = richPart();
    MoPartAnimeClipboardData source(part, new MoPartAnime(*scene.walk->anime(&scene.part), nullptr, part));
    const std::vector<std::uint8_t> bytes = encode(source);

    MoPartAnimeClipboardData target(new MoPart());
    // Remembers the address: a refused decode must keep this very object, not swap in an equal new
    // one.
    MoPart* kept = target.part;
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        ASSERT_EQ(target.DecodeData(bytes.data(), static_cast<std::int32_t>(cut)), -1) << cut;
        ASSERT_EQ(target.part, kept);
    }
    // A vertex count far beyond the bytes behind it.
    MoPartAnimeClipboardData plain(new MoPart());
    std::vector<std::uint8_t> lying = encode(plain);
    // The payload of a plain part ends with this 4-byte count and the 4-byte bone index, hence 8
    // from the end. A field added behind them moves the place.
    const std::size_t countAt = lying.size() - 8;   // before the bone index, after an empty mesh name
    ASSERT_EQ(lying[countAt], 0);
    // Sets the high byte of the little-endian count, making it 0x7F000000, over two billion, with
    // four bytes left behind it.
    lying[countAt + 3] = 0x7F;
    EXPECT_EQ(target.DecodeData(lying.data(), static_cast<std::int32_t>(lying.size())), -1);
    EXPECT_EQ(target.part, kept);
}

TEST(MoPartAnimeClipboardDataTest, CorruptedBytesNeverReadOutsideThePayload) {
    MoTestScene scene;
    scene.track(scene.walk, K::POSX)->addKeyframe(moMakeKey(K::POSX, 3, 2.5f));
    MoPart* part = richPart();
    MoPartAnimeClipboardData source(part, new MoPartAnime(*scene.walk->anime(&scene.part), nullptr, part));
    const std::vector<std::uint8_t> bytes = encode(source);
    // Every byte set to each of a few values: whatever the result, the
    // decoder stays inside the bytes (AddressSanitizer) and keeps a whole entry.
    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (std::uint8_t v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            // A fresh copy for each try, so exactly one position is altered at a time. Where the
            // new value equals the old one, the payload is intact and decodes normally, so success
            // is allowed as well as refusal.
            std::vector<std::uint8_t> broken = bytes;
            broken[at] = v;
            MoPartAnimeClipboardData target;
            const std::int32_t read = target.DecodeData(broken.data(), static_cast<std::int32_t>(broken.size()));
            ASSERT_LE(read, static_cast<std::int32_t>(broken.size()));
            // The target began empty, so after a refusal it must still hold no part; a half-filled
            // one would show here.
            if (read < 0) {
                ASSERT_EQ(target.part, nullptr);
            }
        }
}

TEST(MoPartAnimeClipboardDataTest, CopiesKeepTheirParentsThroughTheClipboard) {
    MoPart parent, child, other;
    parent.name = u"P";
    child.name = u"C";
    other.name = u"O";
    child.insert(&parent, MoTreeInsertPosition::LastChild);

    // [P, C]: the copy of C is a child of the copy of P; [C, O] stay apart.
    std::vector<MoPartAnimeClipboardData*> items;
    // Returns the copy of the part given after the list, here C, which is second.
    MoPart* main = MoPartAnimeClipboardData::createFromParts(items, {&parent, &child, &other}, &child, nullptr);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(main, items[1]->part);
    EXPECT_EQ(items[1]->part->parent, items[0]->part);
    EXPECT_EQ(items[2]->part->parent, nullptr);
    std::vector<MoPartAnimeClipboardData*> reversed;
    // Two cases in one call. C comes before its parent, so its copy gets no parent: links are made
    // only to parts copied earlier in the list. O is not in the list, so the first copy is
    // returned instead.
    MoPart* first = MoPartAnimeClipboardData::createFromParts(reversed, {&child, &parent}, &other, nullptr);
    EXPECT_EQ(first, reversed[0]->part);
    EXPECT_EQ(reversed[0]->part->parent, nullptr);
    // These entries never go onto the clipboard, so the test frees them itself; the others are
    // handed over by add().
    for (auto* item : reversed) delete item;

    MoTestClipboardBlock block("MoPartClipboardTest");
    MoClipboard& clipboard = MoClipboard::instance();
    // The clipboard is one shared instance; it is emptied here and again at the end so that no
    // test sees another's entries.
    clipboard.clear();
    clipboard.add(items);
    std::vector<std::uint8_t> stream;
    ASSERT_TRUE(clipboard.Encode(stream));
    // Identities are serial numbers, never addresses.
    auto word = [&stream](std::size_t at) {
        std::uint32_t v;
        // Copied with memcpy because offsets after a payload of odd length need not be aligned for
        // a 32-bit read.
        std::memcpy(&v, stream.data() + at, 4);
        return v;
    };
    std::set<std::uint32_t> tokens;
    for (std::size_t at = 8, i = 0; i < 3; ++i) {
        // Walks the stream: 8 bytes of header, then for each item two words, the second being the
        // payload length, the payload, a word that is 1 and the identity. With a payload of 100
        // bytes the first item starts at 8, its 1 is at 116, its identity at 120, and the next
        // item starts at 124.
        at += 8 + word(at + 4);
        ASSERT_EQ(word(at), 1u);
        tokens.insert(word(at + 4));
        at += 8;
    }
    EXPECT_EQ(tokens.size(), 3u);
    // The bound of 16,777,216 is far above what counting gives here, while a typical heap address
    // would exceed it.
    for (std::uint32_t token : tokens) EXPECT_TRUE(token > 0 && token < (1u << 24)) << token;
    ASSERT_TRUE(clipboard.Decode(stream.data(), stream.size()));
    // From here on the checks use the decoded entries, not the pointers in items from before the
    // decode.
    const MoClipboard::Items& pasted = clipboard.get();
    ASSERT_EQ(pasted.size(), 3u);
    auto* p = static_cast<MoPartAnimeClipboardData*>(pasted[0]);
    auto* c = static_cast<MoPartAnimeClipboardData*>(pasted[1]);
    auto* o = static_cast<MoPartAnimeClipboardData*>(pasted[2]);
    EXPECT_EQ(c->part->parent, p->part);
    // The link must hold in both directions: C names P as its parent, and P lists C as its first
    // child.
    EXPECT_EQ(p->part->firstChild, c->part);
    EXPECT_EQ(o->part->parent, nullptr);
    // After pasting, the context is the part of the first entry, although C was the main part when
    // copying.
    EXPECT_EQ(clipboard.contextObject, p->part);
    clipboard.clear();
}
