#include "app/editing/MoColorLabel.h"

#include <iterator>

namespace {

// Until the interface resources provide the colour table, the labels the
// editor offers with their colours.
struct LabelColor {
    const char16_t* name;
    std::uint32_t argb;
};

constexpr LabelColor kLabelColors[] = {
    {u"Red", 0xFFE05050},    {u"Orange", 0xFFE89A3C}, {u"Yellow", 0xFFE0D040}, {u"Green", 0xFF58B858},
    {u"Blue", 0xFF4C80E0},   {u"Purple", 0xFFA060D0}, {u"Gray", 0xFF909090},
};

} // namespace

UnicodeString MoColorLabelNameFromValue(std::uint32_t argb) {
    for (const LabelColor& label : kLabelColors)
        if (label.argb == argb) return label.name;
    return UnicodeString();
}

std::uint32_t MoLabelColorValueFromName(const UnicodeString& name) {
    for (const LabelColor& label : kLabelColors)
        if (name == label.name) return label.argb;
    return 0;
}
