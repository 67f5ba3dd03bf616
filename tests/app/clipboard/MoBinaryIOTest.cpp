/*
 * Checks the byte form of single key values: a 4-byte little-endian type tag followed by the
 * fields of that type. Values are built in memory, sized, written into a buffer of exactly that
 * size and read back into a new object that the test then owns and compares. Cell references also
 * need a current project, because reading one looks the cell up there. The rest feeds shortened
 * and corrupt bytes to the reader, which must answer -1 and leave the output pointer null.
 */
#include "app/clipboard/MoBinaryIO.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoEffectAttr.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoKeyValue.h"
#include "app/project/MoProject.h"
#include "app/model/MoShaderAnime.h"
#include "app/model/MoSignalAttr.h"
#include "app/model/MoUserData.h"
#include "app/model/MoVertexAnime.h"
#include "tests/app/model/MoModelTestUtil.h"
#include "tests/app/serialization/MoEditorStateScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using K = MoAttributeKind;
using Holder = std::unique_ptr<MoKeyValue>;

namespace {

// The value must not be null: its size would be -1, which turns into a huge vector length. The
// buffer has exactly the announced size, so a writer that disagrees with GetValueSize fails the
// check here. EXPECT is used because ASSERT cannot stand in a function that returns a value.
std::vector<std::uint8_t> encode(const MoKeyValue* value) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(MoBinaryIO::GetValueSize(value)));
    EXPECT_EQ(MoBinaryIO::WriteValue(value, bytes.data()), static_cast<int>(bytes.size()));
    return bytes;
}

// One value of every type, none of them at its initial value.
std::vector<Holder> samples(MoCell* cell) {
    std::vector<Holder> out;
    out.push_back(moKeyValueHolder(K::HIDE, true));
    out.push_back(moKeyValueHolder(K::PRIO, -7));
    out.push_back(moKeyValueHolder(K::POSX, 0.1f));
    out.push_back(moKeyValueHolder(K::CELL, MoCellRef(cell)));
    MoPartsColorAnime pcol;
    pcol.target = MoColorBlendTarget::vertex;
    pcol.colors[2].rgba = {1, 2, 3, 4};
    pcol.colors[3].rate = 0.25f;
    out.push_back(moKeyValueHolder(K::PCOL, pcol));
    MoColorBlendAnime vcol;
    vcol.blendType = MoBlendType::invert;
    vcol.color.rgba = {9, 8, 7, 6};
    out.push_back(moKeyValueHolder(K::VCOL, vcol));
    MoShaderAnime shader;
    shader.id = u"ぼかし";
    shader.param = {1, 2, 3, 4};
    out.push_back(moKeyValueHolder(K::SHDR, shader));
    MoVertexAnime vertex;
    vertex.offsets[3] = MoVector2(-1, 2.5f);
    out.push_back(moKeyValueHolder(K::VERT, vertex));
    MoUserData user;
    user.useRect = user.useString = true;
    user.integer = 3;
    user.point = MoIntPoint(-4, 5);
    user.rect = MoRectOf<int>(1, 2, 3, 4);
    user.string = u"note";
    out.push_back(moKeyValueHolder(K::USER, user));
    MoSignalAttr signal;
    MoSignalCommand command;
    command.active = false;
    command.commandId = u"hit";
    command.note = u"n";
    MoSignalParam p1, p2, p3;
    p1.paramId = u"a", p1.type = MoSignalParamType::integer, p1.setInt(-2);
    p2.paramId = u"b", p2.type = MoSignalParamType::floating, p2.setFloat(0.5f);
    p3.paramId = u"c";
    // Covers an integer, a floating and a default-typed parameter in one command; the second
    // command of the signal is left in its initial state, so lists of different lengths follow
    // each other in the bytes.
    command.params = {p1, p2, p3};
    signal.commands = {command, MoSignalCommand()};
    out.push_back(moKeyValueHolder(K::SIGN, signal));
    MoInstanceAttr instance;
    instance.reverse = true;
    instance.loopNum = 4;
    instance.endLabel = u"stop";
    instance.endOffset = -2;
    instance.speed = 2;
    out.push_back(moKeyValueHolder(K::IPRM, instance));
    MoEffectAttr effect;
    effect.startTime = 12;
    effect.speed = 0.5f;
    effect.independent = true;
    out.push_back(moKeyValueHolder(K::EFCT, effect));
    MoDeformAttr deform;
    // The zero offset in the middle must survive as an element of its own, since the count covers
    // three.
    deform.offsets = {MoVector2(1, 1), MoVector2(), MoVector2(-3, 0.5f)};
    out.push_back(moKeyValueHolder(K::DEFM, deform));
    return out;
}

} // namespace

TEST(MoBinaryIOTest, SizesOfTextsAndOfEveryTypeInItsInitialState) {
    std::uint8_t bytes[20];
    // A text is a 4-byte character count and then 4 bytes per character, without a terminator:
    // "abc" takes 4 + 3 * 4 = 16.
    EXPECT_EQ(MoBinaryIO::GetStringSize(u"abc"), 16);
    EXPECT_EQ(MoBinaryIO::WriteString(bytes, u"ab"), 12);
    EXPECT_EQ((std::vector<std::uint8_t>(bytes, bytes + 12)),
              (std::vector<std::uint8_t>{2, 0, 0, 0, 'a', 0, 0, 0, 'b', 0, 0, 0}));
    UnicodeString text;
    EXPECT_EQ(MoBinaryIO::ReadString(bytes, 12, &text), 12);
    EXPECT_EQ(text, UnicodeString(u"ab"));
    // One byte less than the 12 the count asks for, so the read is refused rather than giving a
    // shorter text.
    EXPECT_EQ(MoBinaryIO::ReadString(bytes, 11, &text), -1);

    const std::vector<std::uint8_t> empty{0, 0, 0, 0};
    EXPECT_EQ(MoBinaryIO::GetStringSize(u""), 4);
    EXPECT_EQ(MoBinaryIO::WriteString(bytes, u""), 4);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 4), empty);
    EXPECT_EQ(MoBinaryIO::ReadString(empty.data(), 4, &text), 4);
    EXPECT_TRUE(text.IsEmpty());

    // Every type in its initial state: the size, the tag in front, and the
    // same size written and read back.
    struct Case { K kind; int size; };
    // The sizes include the 4-byte tag. HIDE is 4 + 1 for its flag, PRIO and POSX are 4 + 4, and
    // SIGN and DEFM are the tag and a zero count. Sums show where texts come in: an empty one adds
    // 4, and IPRM starts with texts of six and four characters, giving 32 + 28 + 20 = 80. A change
    // to an initial value that holds text changes these numbers.
    for (const Case& c : {Case{K::HIDE, 5}, Case{K::PRIO, 8}, Case{K::POSX, 8},
                          Case{K::CELL, 8 + 5 * 4}, Case{K::PCOL, 96}, Case{K::VCOL, 96},
                          Case{K::SHDR, 20 + 4}, Case{K::VERT, 56}, Case{K::USER, 44 + 4},
                          Case{K::SIGN, 8}, Case{K::IPRM, 32 + (4 + 4 * 6) + (4 + 4 * 4)},
                          Case{K::EFCT, 20}, Case{K::DEFM, 8}}) {
        const Holder h(MoKeyValue::create(c.kind));
        EXPECT_EQ(MoBinaryIO::GetValueSize(h.get()), c.size) << static_cast<int>(c.kind);
        const std::vector<std::uint8_t> written = encode(h.get());
        ASSERT_GE(written.size(), 4u);
        // The tag is little-endian and small, so its first byte holds the whole number.
        EXPECT_EQ(written[0], static_cast<std::uint8_t>(h->valueType));
        MoKeyValue* read = nullptr;
        EXPECT_EQ(MoBinaryIO::ReadValue(read, written.data(), static_cast<int>(written.size())), c.size);
        // Takes ownership before the comparison, so the object is freed when the check below fails
        // too.
        const Holder owned(read);
        EXPECT_TRUE(read && *read == *h) << static_cast<int>(c.kind);
    }
    const Holder noVertices(MoKeyValue::create(K::DEFM));
    // Tag 12 is the deform type, and the second word is its offset count, here zero.
    EXPECT_EQ(encode(noVertices.get()), (std::vector<std::uint8_t>{12, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(MoBinaryIO::GetValueSize(nullptr), -1);
    const Holder f = moKeyValueHolder(K::POSX, 1.0f);
    // Tag 2 is the float type; 1.0f is 0x3F800000, stored low byte first.
    EXPECT_EQ(encode(f.get()), (std::vector<std::uint8_t>{2, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F}));
}

TEST(MoBinaryIOTest, EveryTypeRoundTripsAndCellsResolveInTheCurrentProject) {
    MoProject project;
    auto* map = new MoCellMap();
    map->name = u"hero";
    map->path = u"hero.moce";
    project.addCellMap(map);
    auto* cell = new MoCell();
    cell->name = u"arm";
    map->addCell(cell, nullptr);
    // Declared after the project, so it is destroyed before the project it points to.
    MoEditorStateScope editor;
    editor.current = &project;

    for (const Holder& value : samples(cell)) {
        const std::vector<std::uint8_t> bytes = encode(value.get());
        MoKeyValue* read = nullptr;
        EXPECT_EQ(MoBinaryIO::ReadValue(read, bytes.data(), static_cast<int>(bytes.size())),
                  static_cast<int>(bytes.size()));
        // Stops the test here, since the lines below dereference the pointer.
        ASSERT_TRUE(read);
        const Holder owned(read);
        EXPECT_EQ(read->valueType, value->valueType);
        EXPECT_TRUE(*read == *value) << static_cast<int>(value->valueType);

        // Cut short anywhere, the value is refused and nothing is made; each
        // prefix is a buffer of its own so that a read past it is an error
        // under the address sanitizer.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            // For cut 0 one byte is still allocated, giving the reader a real address together
            // with length 0.
            const std::unique_ptr<std::uint8_t[]> prefix(new std::uint8_t[cut ? cut : 1]);
            std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut), prefix.get());
            MoKeyValue* partial = nullptr;
            EXPECT_EQ(MoBinaryIO::ReadValue(partial, prefix.get(), static_cast<int>(cut)), -1)
                << static_cast<int>(value->valueType) << " cut at " << cut;
            EXPECT_EQ(partial, nullptr);
        }
    }
    const Holder ref = moKeyValueHolder(K::CELL, MoCellRef(cell));
    // Encoded while the project is still current; only the reading below happens without one.
    const std::vector<std::uint8_t> bytes = encode(ref.get());
    editor.current = nullptr;
    MoKeyValue* unresolved = nullptr;
    // A reference that finds no project still reads successfully and consumes its bytes. It is the
    // cell that comes back null, so callers must check getCell() and not just the result.
    ASSERT_GT(MoBinaryIO::ReadValue(unresolved, bytes.data(), static_cast<int>(bytes.size())), 0);
    EXPECT_EQ(Holder(unresolved)->get<MoCellRef>().getCell(), nullptr);

    // 13 follows directly after the deform tag 12, so this catches a range check that is off by
    // one.
    const std::uint8_t unknown[] = {13, 0, 0, 0, 1, 2, 3, 4};
    MoKeyValue* none = nullptr;
    EXPECT_EQ(MoBinaryIO::ReadValue(none, unknown, sizeof unknown), -1);
    EXPECT_EQ(none, nullptr);
}

TEST(MoBinaryIOTest, CorruptRecordsAreRefusedAndMakeNothing) {
    // The counts are chosen to break size arithmetic. For the second record, 4 + 4 * 0x7FFFFFFF
    // wraps to 0 in 32 bits and would look as if it fitted, so a limit has to be tested without
    // that overflow. The first count is 0x3B9ACA00, or 1,000,000,000, with only four bytes behind
    // it; it must be refused before memory is reserved for it.
    const std::vector<std::vector<std::uint8_t>> records{
        {12, 0, 0, 0, 0x00, 0xCA, 0x9A, 0x3B, 0, 0, 0, 0},   // a deform claiming a billion offsets
        {6, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0, 0, 0},  // a text longer than the bytes
        {9, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},                // a negative command count
        {9, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0},             // a command cut inside its text
        {13, 0, 0, 0, 1, 2, 3, 4},                           // unknown tags
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4},
        {0, 0, 0},                                           // shorter than a tag
    };
    for (const std::vector<std::uint8_t>& record : records) {
        // A heap block of exactly the record's length, so that reading one byte too many is
        // visible to the address sanitizer.
        const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[record.size()]);
        std::copy(record.begin(), record.end(), exact.get());
        MoKeyValue* value = nullptr;
        EXPECT_EQ(MoBinaryIO::ReadValue(value, exact.get(), static_cast<int>(record.size())), -1)
            << static_cast<int>(record[0]);
        EXPECT_EQ(value, nullptr);
    }
}
