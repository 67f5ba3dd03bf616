/*
 * Turns label names into colours by a table lookup, and colours back into names by trying that
 * same lookup for each listed name in order.
 */
#include "app/model/MoColorLabel.h"

#include "app/foundation/MoShellHost.h"

const std::array<UnicodeString, 7> colorLabelNames = {u"Red", u"Orange", u"Yellow", u"Green",
                                                      u"Blue", u"Violet", u"Gray"};

UnicodeString MoColorLabelNameFromValue(std::uint32_t argb) {
    for (const UnicodeString& name : colorLabelNames) {
        bool found = false;
        // The call sets found before && reads it, so a missing name cannot match by its fallback
        // colour.
        if (MoLabelColorValueFromName(name, &found) == argb && found) return name;
    }
    return UnicodeString();
}

std::uint32_t MoLabelColorValueFromName(const UnicodeString& name, bool* found) {
    const UnicodeString key = u"LabelColor" + name;
    // Documents are read and written without a GUI too (tools, tests).
    return MoGetShellHost() ? MoGetShellHost()->ColorTable(key, found) : MoDefaultColorTable(key, found);
}
