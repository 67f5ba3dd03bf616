/*
 * Provides what the particle elements share: the editor row table, the header part of their XML,
 * and readers and writers for single fields. Plain numbers and vectors go straight through the
 * archive, while a range becomes an element of its own holding two texts, value and subvalue. The
 * range overloads only convert between text and number or colour; saveBounds and loadBounds do the
 * moving in and out of the element. Loading changes a field only when its text is present, so
 * values set beforehand act as defaults.
 */
#include "app/effects/MoEffectElementBase.h"

#include "app/geometry/MoVector.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <limits>

MoEffectElementBase::MoEffectElementBase() {
    name = u"Unknown";
}

void MoEffectElementBase::setAttributeTable(const AttributeTableST* rows, int count) {
    attributeTable_.clear();
    labels_.clear();
    // All labels are stored before any pointer to them is taken. Growing labels_ can move its
    // strings, which would leave the c_str pointers of earlier rows dangling.
    for (int i = 0; i < count && rows[i].label; ++i) labels_.emplace_back(rows[i].label);
    for (int i = 0; i < static_cast<int>(labels_.size()); ++i) {
        AttributeTableST row = rows[i];
        // The row points at the element's own copy of the label, so the caller's text need not
        // outlive this call. The field pointer is copied as it stands.
        row.label = labels_[i].c_str();
        attributeTable_.push_back(row);
    }
}

bool MoEffectElementBase::saveHeader(MoXmlOutputArchive& archive, unsigned int version) const {
    archive.writeValue(u"name", OleVariant(name), true);
    return MoProjectItem::save(archive, version);
}

bool MoEffectElementBase::loadHeader(MoXmlInputArchive& archive, unsigned int version) {
    MoProjectItem::load(archive, version);
    // A fresh element starts disabled; having been loaded is what turns it on. The result of the
    // base load is not passed on.
    enabled = true;
    return true;
}

namespace MoEffectXml {
namespace {

void saveBounds(MoXmlOutputArchive& archive, const char16_t* key, const UnicodeString& value,
                const UnicodeString& subvalue) {
    // enterElement hands back the node that was current, and popNode must restore it, or later
    // fields would be written inside this element.
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(key);
    archive.writeValue(u"value", OleVariant(value), true);
    archive.writeValue(u"subvalue", OleVariant(subvalue), true);
    archive.popNode(previous);
}

// Hands each present bound's text to the reader.
template <typename Read>
void loadBounds(MoXmlInputArchive& archive, const char16_t* key, Read read) {
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(key);
    // A null node means the key is absent: nothing was entered, so there is nothing to pop and
    // both bounds keep their values.
    if (!previous) return;
    for (const char16_t* bound : {u"value", u"subvalue"}) {
        UnicodeString text;
        // The first letter tells the bounds apart: v for value, s for subvalue. A missing bound is
        // skipped on its own.
        if (archive.load(makeXmlNameValue(UnicodeString(bound), text, true))) read(bound[0] == u'v', text);
    }
    archive.popNode(previous);
}

// An int bound is a floating-point number truncated toward zero; one past
// the int range is refused as a plain int field is, ending the read.
int intBound(const UnicodeString& text) {
    const double whole = std::trunc(StrToFloat(text));
    // The negated test also refuses NaN, which fails both comparisons. A text of -3.9 passes and
    // gives -3.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
        throw EConvertError(u"'" + text + u"' is not a valid integer value");
    return static_cast<int>(whole);
}

UnicodeString colorText(const MoRgba<unsigned char>& color) {
    // Padded to eight hex digits without a prefix; the colour load adds the 0x itself.
    return IntToHex(static_cast<std::uint64_t>(color.toARGB()), 8);
}

}   // namespace

void save(MoXmlOutputArchive& archive, const char16_t* key, int value) {
    archive & makeXmlNameValue(UnicodeString(key), value);
}
void save(MoXmlOutputArchive& archive, const char16_t* key, float value) {
    archive & makeXmlNameValue(UnicodeString(key), value);
}
void save(MoXmlOutputArchive& archive, const char16_t* key, const MoVector2& value) {
    archive & makeXmlNameValue(UnicodeString(key), value);
}
void save(MoXmlOutputArchive& archive, const char16_t* key, const MoEffectRangeValue<int>& value) {
    saveBounds(archive, key, IntToStr(value.value), IntToStr(value.subvalue));
}
void save(MoXmlOutputArchive& archive, const char16_t* key, const MoEffectRangeValue<float>& value) {
    saveBounds(archive, key, OleVariant(static_cast<double>(value.value)).AsString(),
               OleVariant(static_cast<double>(value.subvalue)).AsString());
}
void save(MoXmlOutputArchive& archive, const char16_t* key, const MoEffectColorRange& value) {
    saveBounds(archive, key, colorText(value.value), colorText(value.subvalue));
}

void load(MoXmlInputArchive& archive, const char16_t* key, int& value) {
    archive & makeXmlNameValue(UnicodeString(key), value);
}
void load(MoXmlInputArchive& archive, const char16_t* key, float& value) {
    archive & makeXmlNameValue(UnicodeString(key), value);
}
void load(MoXmlInputArchive& archive, const char16_t* key, MoVector2& value) {
    archive & makeXmlNameValue(UnicodeString(key), value);
}
void load(MoXmlInputArchive& archive, const char16_t* key, MoEffectRangeValue<int>& value) {
    // Each bound is stored as soon as it is parsed, so when subvalue is refused, value has already
    // changed.
    loadBounds(archive, key,
               [&](bool first, const UnicodeString& text) { (first ? value.value : value.subvalue) = intBound(text); });
}
void load(MoXmlInputArchive& archive, const char16_t* key, MoEffectRangeValue<float>& value) {
    loadBounds(archive, key, [&](bool first, const UnicodeString& text) {
        (first ? value.value : value.subvalue) = static_cast<float>(StrToFloat(text));
    });
}
void load(MoXmlInputArchive& archive, const char16_t* key, MoEffectColorRange& value) {
    // Parsed as 64 bits because a colour such as FFFFFFFF does not fit a signed 32-bit integer;
    // the cast then keeps the low 32 bits.
    loadBounds(archive, key, [&](bool first, const UnicodeString& text) {
        (first ? value.value : value.subvalue).fromARGB(static_cast<std::uint32_t>(StrToInt64(u"0x" + text)));
    });
}

}   // namespace MoEffectXml
