#include "app/model/MoSignalAttr.h"

#include "app/serialization/MoEnumNames.h"
#include "app/serialization/MoValueTextForms.h"

namespace {

const UnicodeString kParamTypeNames[] = {u"none", u"index", u"integer", u"floating"};
constexpr int kParamTypeCount = static_cast<int>(MoSignalParamType::num);

bool hasIntValue(MoSignalParamType type) {
    return type == MoSignalParamType::index || type == MoSignalParamType::integer;
}

} // namespace

const UnicodeString& enumToName(MoSignalParamType type) {
    return enumNameAt(kParamTypeNames, kParamTypeCount, static_cast<int>(type));
}

void nameToEnum(MoSignalParamType* type, const UnicodeString& text) {
    *type = text == gInvalidEnumIndexString
                ? MoSignalParamType::invalid
                : static_cast<MoSignalParamType>(indexOfName(kParamTypeNames, text, kParamTypeCount));
}

bool operator==(const MoSignalParam& a, const MoSignalParam& b) {
    if (a.type != b.type) return false;
    if (hasIntValue(a.type) && a.intValue() != b.intValue()) return false;
    if (a.type == MoSignalParamType::floating && a.floatValue() != b.floatValue()) return false;
    return a.paramId == b.paramId;
}

bool MoSignalParam::save(MoXmlOutputArchive& archive, unsigned int) const {
    MoSignalParamType t = type;
    archive.save(makeXmlNameValue(u"paramId", paramId));
    serializeEnumByName(archive, u"type", &t, false);
    if (hasIntValue(type)) {
        const std::int32_t v = intValue();
        archive.save(makeXmlNameValue(u"value", v));
    } else if (type == MoSignalParamType::floating) {
        const float v = floatValue();
        archive.save(makeXmlNameValue(u"value", v));
    }
    return true;
}

bool MoSignalParam::load(MoXmlInputArchive& archive, unsigned int) {
    archive.load(makeXmlNameValue(u"paramId", paramId));
    serializeEnumByName(archive, u"type", &type, false);
    if (hasIntValue(type)) {
        std::int32_t v = intValue();
        if (archive.load(makeXmlNameValue(u"value", v))) setInt(v);
    } else if (type == MoSignalParamType::floating) {
        float v = floatValue();
        if (archive.load(makeXmlNameValue(u"value", v))) setFloat(v);
    }
    return true;
}

bool MoSignalCommand::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive.save(makeXmlNameValue(u"active", active));
    archive.save(makeXmlNameValue(u"commandId", commandId));
    archive.saveContainer(makeXmlNameValue(u"params", params));
    archive.save(makeXmlNameValue(u"note", note));
    return true;
}

bool MoSignalCommand::load(MoXmlInputArchive& archive, unsigned int) {
    archive.load(makeXmlNameValue(u"active", active));
    archive.load(makeXmlNameValue(u"commandId", commandId));
    archive.loadContainer(makeXmlNameValue(u"params", params));
    archive.load(makeXmlNameValue(u"note", note));
    return true;
}

bool MoSignalAttr::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive.saveContainer(makeXmlNameValue(u"commands", commands));
    return true;
}

bool MoSignalAttr::load(MoXmlInputArchive& archive, unsigned int) {
    archive.loadContainer(makeXmlNameValue(u"commands", commands));
    return true;
}
