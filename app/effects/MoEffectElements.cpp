/*
 * Defines the constructors, XML input and output, assignment and comparison of the particle
 * elements. Each constructor names its element and describes its editable fields in an attribute
 * table. The MO_ELEMENT macros then generate the rest from one list of keys and one list of
 * fields: tie() bundles the fields into a tuple of references, and the tuple helpers walk it to
 * save, load or compare. ParticleInfiniteEmitEnabled takes only the XML half and writes its own
 * assignment and comparison.
 */
#include "app/effects/MoEffectElements.h"

#include <iterator>
#include <tuple>
#include <type_traits>

namespace {

// Writes each field under the key at the same position. The fold over the comma operator runs
// strictly left to right, which is what keeps keys[i++] in step with the fields. The key array
// needs at least as many entries as the tuple.
template <typename Tuple>
void saveTuple(MoXmlOutputArchive& archive, const char16_t* const* keys, const Tuple& fields) {
    std::apply([&](const auto&... field) {
        int i = 0;
        (MoEffectXml::save(archive, keys[i++], field), ...);
    }, fields);
}

// Mirror of saveTuple. The tuple is const but holds plain references, so load still writes
// straight into the members of the element.
template <typename Tuple>
void loadTuple(MoXmlInputArchive& archive, const char16_t* const* keys, const Tuple& fields) {
    std::apply([&](auto&... field) {
        int i = 0;
        (MoEffectXml::load(archive, keys[i++], field), ...);
    }, fields);
}

// Vectors compare by both components; everything else by its own ==.
template <typename T>
bool same(const T& a, const T& b) {
    // The comparison is exact, with no tolerance, so a NaN component makes a vector unequal even
    // to itself. if constexpr drops the other branch for MoVector2, which therefore needs no == of
    // its own.
    if constexpr (std::is_same_v<T, MoVector2>) return a.x == b.x && a.y == b.y;
    else return a == b;
}

// Unpacks both tuples, one inside the other, and compares them pairwise. The two packs must be
// equally long, which holds because both come from tie() of the same class. The fold stops at the
// first difference, and an empty tuple would count as equal.
template <typename Tuple>
bool allSame(const Tuple& a, const Tuple& b) {
    return std::apply([&](const auto&... x) {
        return std::apply([&](const auto&... y) { return (same(x, y) && ...); }, b);
    }, a);
}

// Common tail of the constructors. The rows hold addresses of members of the element under
// construction, so a table belongs to that one object. The array behind rows lives only until the
// constructor's call to initElement ends.
template <typename Element>
void initElement(Element* element, const char16_t* word, const std::initializer_list<AttributeTableST>& rows) {
    element->setName(word);
    element->setAttributeTable(rows.begin(), static_cast<int>(rows.size()));
}

}   // namespace

// Strips the parentheses from a key list. They are needed because the list contains commas and
// must still reach MO_ELEMENT_IO as a single macro argument; MO_UNPAREN (u"a", u"b") leaves u"a",
// u"b" as array initialisers.
#define MO_UNPAREN(...) __VA_ARGS__

// XML in the order of the keys; the fields listed are also the ones copied
// and compared.
#define MO_ELEMENT_IO(Class, KeyList, ...)                                                              \
    auto Class::tie() { return std::tie(__VA_ARGS__); }                                              \
    auto Class::tie() const { return std::tie(__VA_ARGS__); }                                        \
    static const char16_t* const k##Class##Keys[] = {MO_UNPAREN KeyList};                               \
    bool Class::save(MoXmlOutputArchive& archive, unsigned int version) const {                      \
        saveHeader(archive, version);                                                                \
        saveTuple(archive, k##Class##Keys, tie());                                                   \
        return true;                                                                                 \
    }                                                                                                \
    bool Class::load(MoXmlInputArchive& archive, unsigned int version) {                             \
        loadHeader(archive, version);                                                                \
        loadTuple(archive, k##Class##Keys, tie());                                                   \
        return true;                                                                                 \
    }

// Assignment and equality through the base class. If the other element is of a different class,
// the cast yields null: assignment then changes nothing and equality is false. The tuple
// assignment copies through the references into this object's fields, while name and attribute
// table stay as the constructor set them, so the rows go on addressing this object's own members.
// This macro has to follow MO_ELEMENT_IO, because tie() returns auto and must be defined before it
// is called.
#define MO_ELEMENT_COMPARE(Class)                                                                    \
    MoEffectElementBase& Class::operator=(const MoEffectElementBase& base) {                         \
        if (const auto* other = dynamic_cast<const Class*>(&base); other && other != this) {        \
            enabled = other->enabled;                                                                \
            tie() = other->tie();                                                                    \
        }                                                                                            \
        return *this;                                                                                \
    }                                                                                                \
    bool Class::operator==(const MoEffectElementBase& base) const {                                  \
        const auto* other = dynamic_cast<const Class*>(&base);                                       \
        return other && enabled == other->enabled && allSame(tie(), other->tie());                   \
    }

// The usual pairing, for elements whose saved fields are exactly the ones to copy and compare.
#define MO_ELEMENT(Class, KeyList, ...)                                                                 \
    MO_ELEMENT_IO(Class, KeyList, __VA_ARGS__)                                                          \
    MO_ELEMENT_COMPARE(Class)

// Pointers to int, float and range fields share one column of the table, so the MoAttr tag in each
// row has to match the type of the field it addresses.
ParticleElementBasic::ParticleElementBasic() {
    // The row names are separate from the XML keys below: the row "Emitterlifetime" and the key
    // u"lifetime" both lead to lifetime. Changing a row name leaves saved XML readable, while
    // changing a key does not.
    initElement(this, u"Basic", {
        {"Priority", MoAttrInt, 0, &priority, 0, 128},
        {"MaximumParticle", MoAttrInt, 0, &maximumParticle, 0, 500},
        {"attimecreateParticle", MoAttrInt, 0, &attimeCreate, 1, 100},
        {"interval", MoAttrInt, 0, &interval, 1, 200},
        {"Emitterlifetime", MoAttrInt, 1, &lifetime, 1, 180},
        {"Initialvelocity", MoAttrFloatRange, 1, &speed, 0, 1000},
        {"ParticleLife", MoAttrIntRange, 1, &lifespan, 1, 180},
        {"Angle", MoAttrFloat, 1, &angle, 0, 360},
        {"AngleVariance", MoAttrFloat, 1, &angleVariance, 0, 360},
    });
}
// Keys and fields pair by position, nine of each; the fifth key u"lifetime" goes with the fifth
// field. Several neighbours are plain ints, so swapping two fields in only one of the lists would
// still compile and store values under the wrong keys.
MO_ELEMENT(ParticleElementBasic,
           (u"priority", u"maximumParticle", u"attimeCreate", u"interval", u"lifetime", u"speed", u"lifespan",
            u"angle", u"angleVariance"),
           priority, maximumParticle, attimeCreate, interval, lifetime, speed, lifespan, angle, angleVariance)

ParticleElementRndSeedChange::ParticleElementRndSeedChange() {
    initElement(this, u"OverWriteSeed", {{"Seed", MoAttrInt, 0, &Seed, 0, 32768}});
}
MO_ELEMENT(ParticleElementRndSeedChange, (u"Seed"), Seed)

ParticleElementDelay::ParticleElementDelay() {
    initElement(this, u"Delay", {{"DelayTime", MoAttrInt, 0, &DelayTime, 0, 100}});
}
MO_ELEMENT(ParticleElementDelay, (u"DelayTime"), DelayTime)

ParticleElementGravity::ParticleElementGravity() {
    // The two components get a row each for editing, yet the XML holds the whole vector under the
    // single key u"Gravity".
    initElement(this, u"Gravity", {
        {"GravityX", MoAttrFloat, 1, &Gravity.x, -30, 30},
        {"GravityY", MoAttrFloat, 1, &Gravity.y, -30, 30},
    });
}
MO_ELEMENT(ParticleElementGravity, (u"Gravity"), Gravity)

ParticleElementPosition::ParticleElementPosition() {
    initElement(this, u"init_position", {
        {"OffsetX", MoAttrFloatRange, 1, &OffsetX, -1000, 1000},
        {"OffsetY", MoAttrFloatRange, 1, &OffsetY, -1000, 1000},
    });
}
MO_ELEMENT(ParticleElementPosition, (u"OffsetX", u"OffsetY"), OffsetX, OffsetY)

ParticleElementTransSpeed::ParticleElementTransSpeed() {
    initElement(this, u"trans_speed", {{"Speed", MoAttrFloatRange, 1, &Speed, -100, 100}});
}
MO_ELEMENT(ParticleElementTransSpeed, (u"Speed"), Speed)

ParticleElementRotation::ParticleElementRotation() {
    // Here too the row names differ from the keys: "Rotation_init" edits what is saved as
    // u"Rotation", and "Rotation_add" what is saved as u"RotationAdd".
    initElement(this, u"init_rotation", {
        {"Rotation_init", MoAttrFloatRange, 1, &Rotation, -360, 360},
        {"Rotation_add", MoAttrFloatRange, 1, &RotationAdd, -360, 360},
    });
}
MO_ELEMENT(ParticleElementRotation, (u"Rotation", u"RotationAdd"), Rotation, RotationAdd)

ParticleElementRotationTrans::ParticleElementRotationTrans() {
    // EndLifeTimePer is a percentage of the particle's life, hence 0 to 100 in its row; both
    // runtimes multiply it by 0.01 before use.
    initElement(this, u"trans_rotation", {
        {"Rotation_factor", MoAttrFloat, 1, &RotationFactor, -10, 10},
        {"Rotation_EndTime", MoAttrFloat, 1, &EndLifeTimePer, 0, 100},
    });
}
MO_ELEMENT(ParticleElementRotationTrans, (u"RotationFactor", u"EndLifeTimePer"), RotationFactor, EndLifeTimePer)

ParticleElementTangentialAcceleration::ParticleElementTangentialAcceleration() {
    initElement(this, u"add_tangentiala", {{"Acceleration", MoAttrFloatRange, 1, &Acceleration, -100, 100}});
}
MO_ELEMENT(ParticleElementTangentialAcceleration, (u"Acceleration"), Acceleration)

ParticlePointGravity::ParticlePointGravity() {
    // Position is an offset from the emitter rather than a world position, so negative coordinates
    // are ordinary values here.
    initElement(this, u"add_pointgravity", {
        {"GravityPointX", MoAttrFloat, 0, &Position.x, -1000, 1000},
        {"GravityPointY", MoAttrFloat, 0, &Position.y, -1000, 1000},
        {"Power", MoAttrFloat, 0, &Power, -100, 100},
    });
}
MO_ELEMENT(ParticlePointGravity, (u"Position", u"Power"), Position, Power)

ParticleElementInitColor::ParticleElementInitColor() {
    initElement(this, u"init_vertexcolor", {{"Color", MoAttrColorRange, 1, &Color, 0, 255}});
}
MO_ELEMENT(ParticleElementInitColor, (u"Color"), Color)

ParticleElementTransColor::ParticleElementTransColor() {
    // Row name and key are the same as in ParticleElementInitColor. Only the element name,
    // trans_vertexcolor against init_vertexcolor, tells the two apart.
    initElement(this, u"trans_vertexcolor", {{"Color", MoAttrColorRange, 1, &Color, 0, 255}});
}
MO_ELEMENT(ParticleElementTransColor, (u"Color"), Color)

ParticleElementSize::ParticleElementSize() {
    initElement(this, u"init_size", {
        {"SizeX", MoAttrFloatRange, 1, &SizeX, 0, 16},
        {"SizeY", MoAttrFloatRange, 1, &SizeY, 0, 16},
        {"ScaleFactor", MoAttrFloatRange, 1, &ScaleFactor, 0, 16},
    });
}
MO_ELEMENT(ParticleElementSize, (u"SizeX", u"SizeY", u"ScaleFactor"), SizeX, SizeY, ScaleFactor)

ParticleElementTransSize::ParticleElementTransSize() {
    // Same rows and keys as init_size, but these values describe the scale at the end of the
    // particle's life instead of the one at its start.
    initElement(this, u"trans_size", {
        {"SizeX", MoAttrFloatRange, 1, &SizeX, 0, 16},
        {"SizeY", MoAttrFloatRange, 1, &SizeY, 0, 16},
        {"ScaleFactor", MoAttrFloatRange, 1, &ScaleFactor, 0, 16},
    });
}
MO_ELEMENT(ParticleElementTransSize, (u"SizeX", u"SizeY", u"ScaleFactor"), SizeX, SizeY, ScaleFactor)

ParticleElementAlphaFade::ParticleElementAlphaFade() {
    // One range carries both fade limits in percent of life: value is where the fade-in ends,
    // subvalue where the fade-out begins.
    initElement(this, u"trans_colorfade", {{"disprange", MoAttrFloatRange, 1, &disprange, 0, 100}});
}
MO_ELEMENT(ParticleElementAlphaFade, (u"disprange"), disprange)

ParticleTurnToDirectionEnabled::ParticleTurnToDirectionEnabled() {
    initElement(this, u"TurnToDirection", {{"Rotation_init", MoAttrFloat, 0, &Rotation, 0, 360}});
}
MO_ELEMENT(ParticleTurnToDirectionEnabled, (u"Rotation"), Rotation)

ParticleInfiniteEmitEnabled::ParticleInfiniteEmitEnabled() {
    // There is nothing to edit, so the table is empty and its count is 0; the enabled flag alone
    // carries the setting.
    initElement(this, u"InfiniteEmit", {});
}
// calcGen goes through the XML although the operators below leave it out, so two elements that
// compare equal can still write different XML.
MO_ELEMENT_IO(ParticleInfiniteEmitEnabled, (u"calcGen"), calcGen)

// calcGen is working state of a runtime, not a setting.
MoEffectElementBase& ParticleInfiniteEmitEnabled::operator=(const MoEffectElementBase& base) {
    // Self-assignment needs no check, since it would only store enabled over itself.
    if (const auto* other = dynamic_cast<const ParticleInfiniteEmitEnabled*>(&base)) enabled = other->enabled;
    return *this;
}
bool ParticleInfiniteEmitEnabled::operator==(const MoEffectElementBase& base) const {
    const auto* other = dynamic_cast<const ParticleInfiniteEmitEnabled*>(&base);
    return other && enabled == other->enabled;
}
