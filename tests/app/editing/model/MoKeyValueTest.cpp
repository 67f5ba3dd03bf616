/*
 * Pins down how typed attribute values behave when they are created, merged, compared, copied and
 * printed through MoKeyValue, and how keyframes carry them. Most checks build a holder for an
 * attribute kind, apply one operation and compare the outcome with a second holder or a literal.
 * The holders are raw allocations wrapped in std::unique_ptr, so a check owns what it creates.
 * Where types are mixed on purpose, a log recorder counts the reported errors. The last test moves
 * on to keyframes, whose copying and assignment build on the same value operations.
 */
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoEffectAttr.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoShaderAnime.h"
#include "app/model/MoSignalAttr.h"
#include "app/model/MoUserData.h"
#include "app/model/MoVertexAnime.h"
#include "app/settings/MoOptions.h"

#include "tests/app/model/MoModelTestUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using K = MoAttributeKind;
using Holder = std::unique_ptr<MoKeyValue>;

namespace {

} // namespace

TEST(MoKeyValueTest, EveryKindMakesItsTypedInitialValue) {
    // The loop casts plain numbers to kinds, so it relies on the kinds being numbered 0 to 46
    // without gaps and on the traits table accepting the same numbers.
    for (int k = 0; k < 47; ++k) {
        const MoAttributeTraits& traits = MoAttributeTraitsTable::get(k);
        Holder h(MoKeyValue::create(static_cast<K>(k)));
        // A null holder has to end the test here, since the following lines dereference it; the
        // tag tells which kind failed.
        ASSERT_TRUE(h) << traits.tag;
        EXPECT_EQ(h->valueType, traits.valueType) << traits.tag;
        Holder copy(h->duplicate());
        EXPECT_EQ(copy->valueType, traits.valueType) << traits.tag;
        EXPECT_TRUE(*copy == *h) << traits.tag;
    }
    // The initial value depends on the kind, not just on its type: SCLX starts at 1, while POSX,
    // also a float, starts at 0, as its text in the Texts test shows.
    EXPECT_EQ(Holder(MoKeyValue::create(K::SCLX))->get<float>(), 1.0f);
    EXPECT_EQ(Holder(MoKeyValue::create(K::PRIO))->get<int>(), 0);
    EXPECT_FALSE(Holder(MoKeyValue::create(K::HIDE))->get<bool>());
    EXPECT_EQ(Holder(MoKeyValue::create(K::PCOL))->get<MoPartsColorAnime>().blendType, MoBlendType::mul);
    EXPECT_EQ(Holder(MoKeyValue::create(K::VCOL))->get<MoColorBlendAnime>().blendType, MoBlendType::mix);
    // This holder needs a name because the reference taken from it is used in later statements.
    // The unnamed holders above are destroyed at the end of their own line.
    const Holder instanceHolder(MoKeyValue::create(K::IPRM));
    const MoInstanceAttr& instance = instanceHolder->get<MoInstanceAttr>();
    EXPECT_EQ(instance.startLabel, UnicodeString(u"_start"));
    EXPECT_EQ(instance.endLabel, UnicodeString(u"_end"));
    // create() also takes a value type, and answers num with null instead of a holder, so a caller
    // with an unchecked type has to test the result.
    EXPECT_EQ(MoKeyValue::create(MoKeyValueType::num), nullptr);
}

TEST(MoKeyValueTest, MergeOperators) {
    // The unique_ptr members make a row movable but not copyable, so the loop below must take rows
    // by reference; it also changes target in place.
    struct Case { const char* what; Holder target, other; char op; Holder expected; };
    // For bools, + acts as or and * as and, while / leaves the target as it was. A zero divisor,
    // -0.0 included, also leaves the target alone: 5 / 0 stays 5. Integer division drops the
    // fraction toward zero, so -7 / 2 gives -3 and not -4. The smallest int divided by -1 would be
    // one more than the largest int, so it wraps back to the smallest.
    Case cases[] = {
        {"bool or", moKeyValueHolder(K::HIDE, true), moKeyValueHolder(K::HIDE, false), '+', moKeyValueHolder(K::HIDE, true)},
        {"bool and", moKeyValueHolder(K::HIDE, true), moKeyValueHolder(K::HIDE, false), '*', moKeyValueHolder(K::HIDE, false)},
        {"bool divide by true", moKeyValueHolder(K::HIDE, false), moKeyValueHolder(K::HIDE, true), '/', moKeyValueHolder(K::HIDE, false)},
        {"bool divide by false", moKeyValueHolder(K::HIDE, true), moKeyValueHolder(K::HIDE, false), '/', moKeyValueHolder(K::HIDE, true)},
        {"int sum", moKeyValueHolder(K::PRIO, 7), moKeyValueHolder(K::PRIO, -2), '+', moKeyValueHolder(K::PRIO, 5)},
        {"int product", moKeyValueHolder(K::PRIO, 7), moKeyValueHolder(K::PRIO, -2), '*', moKeyValueHolder(K::PRIO, -14)},
        {"int quotient", moKeyValueHolder(K::PRIO, 7), moKeyValueHolder(K::PRIO, 2), '/', moKeyValueHolder(K::PRIO, 3)},
        {"int quotient toward zero", moKeyValueHolder(K::PRIO, -7), moKeyValueHolder(K::PRIO, 2), '/', moKeyValueHolder(K::PRIO, -3)},
        {"int by zero", moKeyValueHolder(K::PRIO, 5), moKeyValueHolder(K::PRIO, 0), '/', moKeyValueHolder(K::PRIO, 5)},
        {"int overflow wraps", moKeyValueHolder(K::PRIO, std::numeric_limits<int>::min()), moKeyValueHolder(K::PRIO, -1), '/',
         moKeyValueHolder(K::PRIO, std::numeric_limits<int>::min())},
        {"float quotient", moKeyValueHolder(K::POSX, 3.0f), moKeyValueHolder(K::POSX, 2.0f), '/', moKeyValueHolder(K::POSX, 1.5f)},
        {"float by zero", moKeyValueHolder(K::POSX, 1.5f), moKeyValueHolder(K::POSX, 0.0f), '/', moKeyValueHolder(K::POSX, 1.5f)},
        {"float by minus zero", moKeyValueHolder(K::POSX, 1.5f), moKeyValueHolder(K::POSX, -0.0f), '/', moKeyValueHolder(K::POSX, 1.5f)},
        {"float product", moKeyValueHolder(K::SCLX, 1.5f), moKeyValueHolder(K::SCLX, 2.0f), '*', moKeyValueHolder(K::SCLX, 3.0f)},
    };
    for (Case& c : cases) {
        if (c.op == '+') *c.target += *c.other;
        if (c.op == '*') *c.target *= *c.other;
        if (c.op == '/') *c.target /= *c.other;
        EXPECT_TRUE(*c.target == *c.expected) << c.what << ": " << c.target->ToString();
    }

    // Records are replaced field for field by each operator.
    MoUserData a, b;
    // a keeps its defaults while b differs in a flag, a rectangle and a string, so a merge that
    // missed one of these would leave the target unequal to b.
    b.useRect = true;
    b.rect = MoRectOf<int>(1, 2, 3, 4);
    b.string = u"s";
    for (char op : {'+', '*', '/'}) {
        // New holders are needed in each round: after the first merge the target already equals b,
        // and a later operator that did nothing would pass.
        Holder target = moKeyValueHolder(K::USER, a), other = moKeyValueHolder(K::USER, b);
        if (op == '+') *target += *other;
        if (op == '*') *target *= *other;
        if (op == '/') *target /= *other;
        EXPECT_TRUE(target->get<MoUserData>() == b) << op;
    }
}

TEST(MoKeyValueTest, ComparisonAndCopies) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(*moKeyValueHolder(K::POSX, 1.0f) == *moKeyValueHolder(K::POSX, 1.0f));
    // NaN differs from itself, so comparing a holder with itself must still look at the value; a
    // shortcut for identical addresses would break both checks.
    const Holder n = moKeyValueHolder(K::POSX, nan);
    EXPECT_FALSE(*n == *n);
    EXPECT_TRUE(*n != *n);

    // The two differ in loopNum and still count as equal, so equality of instance values says
    // nothing about their contents. Code that drops repeated values has to treat them separately.
    MoInstanceAttr i1, i2;
    i2.loopNum = 9;
    EXPECT_TRUE(*moKeyValueHolder(K::IPRM, i1) == *moKeyValueHolder(K::IPRM, i2));
    EXPECT_FALSE(*moKeyValueHolder(K::IPRM, i1) != *moKeyValueHolder(K::IPRM, i2));

    MoPartsColorAnime p1, p2;
    p2.color.rate = 0.5f;   // the unused whole colour still counts
    p1.target = p2.target = MoColorBlendTarget::vertex;
    EXPECT_FALSE(*moKeyValueHolder(K::PCOL, p1) == *moKeyValueHolder(K::PCOL, p2));

    const Holder original = moKeyValueHolder(K::PCOL, p1);
    const Holder copy(original->duplicate());
    // Writing 0.25 through the copy must leave the original at 1, which shows that duplicate()
    // gives the copy its own colours.
    copy->get<MoPartsColorAnime>().colors[0].rate = 0.25f;
    EXPECT_EQ(original->get<MoPartsColorAnime>().colors[0].rate, 1.0f);

    // Duplicating a cell reference copies the pointer, not the cell. The cell is declared before
    // both holders and therefore outlives them.
    MoCell cell;
    const Holder ref = moKeyValueHolder(K::CELL, MoCellRef(&cell));
    const Holder refCopy(ref->duplicate());
    EXPECT_EQ(refCopy->get<MoCellRef>().getCell(), &cell);

    // A holder of another type is refused, not reinterpreted.
    MoLogRecorder log;
    const Holder f = moKeyValueHolder(K::POSX, 2.0f);
    *f = *moKeyValueHolder(K::HIDE, true);
    EXPECT_EQ(f->get<float>(), 2.0f);
    EXPECT_FALSE(*f == *moKeyValueHolder(K::PRIO, 2));
    // Asking a float holder of 2 for an int yields 0: the number is not converted and its bits are
    // not reused.
    EXPECT_EQ(f->get<int>(), 0);
    // The count covers everything since the recorder was created, so another mismatched operation
    // added above can change it.
    EXPECT_EQ(log.count(MoLogLevel::error, u"value->valueType == r.value->valueType"), 3);
}

TEST(MoKeyValueTest, Texts) {
    // The float nearest to 0.1 is slightly larger, and the text shows it with 15 significant
    // digits. Trailing zeros are dropped, which is why 1 and -0.25 stay short.
    EXPECT_EQ(toString(0.1f), UnicodeString(u"0.100000001490116"));
    EXPECT_EQ(toString(1.0f), UnicodeString(u"1"));
    EXPECT_EQ(toString(-0.25f), UnicodeString(u"-0.25"));
    EXPECT_EQ(toString(-3), UnicodeString(u"-3"));
    EXPECT_EQ(toString(true), UnicodeString(u"true"));
    // The trailing space belongs to the format. Texts that embed this one add their own separator,
    // which explains the double spaces expected further down.
    EXPECT_EQ(MoVector2().ToString(), UnicodeString(u"x: 0 y: 0 "));
    EXPECT_EQ(MoRgba<float>().ToString(), UnicodeString(u"r: 0.5 g: 0.5 b: 0.5 a: 1 "));

    const char16_t* grey = u"rgba: r: 128 g: 128 b: 128 a: 255  rate: 1 ";
    EXPECT_EQ(MoColorValue().ToString(), UnicodeString(grey));
    MoColorBlendAnime blend;
    EXPECT_EQ(moKeyValueHolder(K::VCOL, blend)->ToString(),
              u"target: whole blendType: mix \ncolor: " + UnicodeString(grey) + u" \ncolors[i]: " + grey + u" \n");
    blend.target = MoColorBlendTarget::vertex;
    const std::u16string vertexText = moKeyValueHolder(K::VCOL, blend)->ToString().str();
    // With the whole target, colors[i] is written once, giving three lines. With vertex it is
    // written four times after the target and color lines, so 2 + 4 = 6 line breaks.
    EXPECT_EQ(std::count(vertexText.begin(), vertexText.end(), u'\n'), 6);
    MoShaderAnime shader;
    shader.id = u"glow";
    shader.param[1] = 0.5f;
    // The index is printed as the literal letter i, so a parameter is recognised by its position:
    // 0.5 is the second entry because param[1] was set.
    EXPECT_EQ(shader.ToString(),
              UnicodeString(u"id: glow \nparam[i]: 0 \nparam[i]: 0.5 \nparam[i]: 0 \nparam[i]: 0 \n"));
    MoVertexAnime vertex;
    EXPECT_EQ(vertex.ToString(), UnicodeString(u"offsets[i]: x: 0 y: 0  offsets[i]: x: 0 y: 0  "
                                                u"offsets[i]: x: 0 y: 0  offsets[i]: x: 0 y: 0  "));
    EXPECT_EQ(MoUserData().ToString(),
              UnicodeString(u"useInteger: false \ninteger: 0 \nusePoint: false \npoint: x: 0 y: 0  \n"
                            u"useRect: false \nrect: x: 0 y: 0 w: 0 h: 0  \nuseString: false \nstring:  \n"));
    EXPECT_EQ(moKeyValueHolder(K::SIGN, MoSignalAttr())->ToString(), UnicodeString());
    EXPECT_EQ(moKeyValueHolder(K::IPRM, MoInstanceAttr())->ToString(), UnicodeString(u"MoInstanceAttr"));
    EXPECT_EQ(moKeyValueHolder(K::CELL, MoCellRef())->ToString(), UnicodeString(u"null"));
    MoCell cell;
    cell.name = u"arm";
    EXPECT_EQ(moKeyValueHolder(K::CELL, MoCellRef(&cell))->ToString(), UnicodeString(u"cell->name: arm "));

    MoKeyframe key;
    key.time = 4;
    key.ipType = MoInterpolationType::bezier;
    key.value = MoKeyValue::create(K::POSX);
    // The curve part appears for the bezier key and is left out once the same key is linear.
    EXPECT_EQ(key.ToString(), UnicodeString(u"time: 4 ipType: bezier curve:  value: 0\n"));
    key.ipType = MoInterpolationType::linear;
    EXPECT_EQ(key.ToString(), UnicodeString(u"time: 4 ipType: linear value: 0\n"));
}

TEST(MoKeyValueTest, KeyCopiesAndDefaultHandles) {
    std::unique_ptr<MoKeyframe> a(moMakeKey(K::POSX, 3, 1.0f, MoInterpolationType::hermite));
    a->curve.startV = 4;
    std::unique_ptr<MoKeyframe> copy(a->duplicate());
    EXPECT_EQ(copy->time, 3);
    EXPECT_EQ(copy->curve.startV, 4.0f);
    // Two keys must not share a value holder, or editing one would change the other.
    EXPECT_NE(copy->value, a->value);
    EXPECT_EQ(copy->value->get<float>(), 1.0f);

    // Assignment fills the existing holder; a missing or foreign value is reported and left alone.
    std::unique_ptr<MoKeyframe> b(moMakeKey(K::POSY, 9, 5.0f));
    // Remembering the address shows that assignment writes 1 into the holder b already has instead
    // of replacing it, so pointers to that holder stay valid. POSX and POSY are different kinds
    // but both hold floats, which is enough for the copy.
    MoKeyValue* holder = b->value;
    *b = *a;
    EXPECT_EQ(b->value, holder);
    EXPECT_EQ(b->value->get<float>(), 1.0f);
    EXPECT_EQ(b->time, 3);
    MoLogRecorder log;
    MoKeyframe empty;
    // The time is still taken over although there is no holder to receive the value.
    empty = *a;
    EXPECT_EQ(empty.value, nullptr);
    EXPECT_EQ(empty.time, 3);
    std::unique_ptr<MoKeyframe> flag(moMakeKey(K::HIDE, 0, true));
    *flag = *a;
    EXPECT_TRUE(flag->value->get<bool>());
    // The key without a value trips the first check and the bool key the second; a null has to be
    // caught before the types can be compared.
    EXPECT_EQ(log.count(MoLogLevel::error, u"value && r.value"), 1);
    EXPECT_EQ(log.count(MoLogLevel::error, u"value->valueType == r.value->valueType"), 1);

    MoKeyframe key;
    key.ipType = MoInterpolationType::linear;
    key.curve.startT = key.curve.endV = 7;
    // For a linear key the handles set to 7 go back to 0 and syncing is switched on.
    key.SetDefaultCurveParameter();
    EXPECT_EQ(key.curve.startT, 0.0f);
    EXPECT_EQ(key.curve.endV, 0.0f);
    EXPECT_TRUE(key.curve.syncStartEnd);
    MoOptions options;
    options.curveParameterSettings.frame = 3;
    options.curveParameterSettings.syncHandles = false;
    // The global points at a local object, so it must be reset before options goes out of scope,
    // or later code would read a dead object. With a frame setting of 3, the bezier handles become
    // 3 at the start and the mirrored -3 at the end.
    gOptions = &options;
    key.ipType = MoInterpolationType::bezier;
    key.SetDefaultCurveParameter();
    gOptions = nullptr;
    EXPECT_EQ(key.curve.startT, 3.0f);
    EXPECT_EQ(key.curve.endT, -3.0f);
    EXPECT_FALSE(key.curve.syncStartEnd);
}
