#include "app/model/MoTexPackSettings.h"

namespace {

UnicodeString boolText(bool value) { return value ? u"true" : u"false"; }

} // namespace

UnicodeString MoTexPackSettings::ToString() const {
    return u"maxSize: " + maxSize.ToString() + u" \n" + u"forcePo2: " + boolText(forcePo2) + u" \n" +
           u"forceSquare: " + boolText(forceSquare) + u" \n" + u"margin: " + IntToStr(margin) + u" \n" +
           u"padding: " + IntToStr(padding) + u" \n" + u"\n";
}

bool MoTexPackSettings::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive.save(makeXmlNameValue(u"maxSize", maxSize));
    archive.save(makeXmlNameValue(u"forcePo2", forcePo2));
    archive.save(makeXmlNameValue(u"forceSquare", forceSquare));
    archive.save(makeXmlNameValue(u"margin", margin));
    archive.save(makeXmlNameValue(u"padding", padding));
    return true;
}

bool MoTexPackSettings::load(MoXmlInputArchive& archive, unsigned int) {
    archive & makeXmlNameValue(u"maxSize", maxSize);
    archive.load(makeXmlNameValue(u"forcePo2", forcePo2));
    archive.load(makeXmlNameValue(u"forceSquare", forceSquare));
    archive.load(makeXmlNameValue(u"margin", margin));
    archive.load(makeXmlNameValue(u"padding", padding));
    return true;
}
