#include "app/model/MoTexPackSettings.h"

namespace {

UnicodeString boolText(bool value) { return value ? u"true" : u"false"; }

} // namespace

UnicodeString MoTexPackSettings::ToString() const {
    return u"maxSize: " + maxSize.ToString() + u" \n" + u"forcePo2: " + boolText(forcePo2) + u" \n" +
           u"forceSquare: " + boolText(forceSquare) + u" \n" + u"margin: " + IntToStr(margin) + u" \n" +
           u"padding: " + IntToStr(padding) + u" \n" + u"\n";
}
