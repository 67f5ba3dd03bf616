#pragma once
// The large dialog the user-interface benchmarks measure: 300 controls of
// the kinds dialogs hold, in rows of aligned layouts, as form resource text.

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UnicodeString.h"

inline UnicodeString MoBenchBigForm() {
    UnicodeString t = u"TForm Big {\n ClientWidth = 1000\n ClientHeight = 800\n";
    int made = 0, row = 0;
    while (made < 300) {
        t += u"TLayout Row" + IntToStr(row) + u" { Align = Top  Height = 26  Margins = (4 2 4 2)\n";
        made += 1;
        const char16_t* kinds[] = {u"TLabel", u"TEdit", u"TCheckBox", u"TButton", u"TNumberBox"};
        for (int k = 0; k < 5 && made < 300; ++k, ++made)
            t += UnicodeString(kinds[k]) + u" C" + IntToStr(made) + u" { Align = Left  Width = 150  Margins.Right = 4" +
                 (k == 4 ? u"" : u"  Text = \"Item " + IntToStr(made) + u"\"") + u" }\n";
        t += u"}\n";
        ++row;
    }
    return t + u"}";
}
