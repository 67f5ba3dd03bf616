// The texts of signal commands: names from the settings, "?" for what they
// lack, the parameters between brackets, the note with its control
// characters written out.

#include "app/dialogs/MoSignalTexts.h"
#include "app/model/MoSignal.h"
#include "app/model/MoSignalAttr.h"
#include "tests/app/dialogs/sigtag/SigTagScene.h"

#include <gtest/gtest.h>

// The settings are passed in as an argument, so a local MoSignal is enough and no scene or form is
// needed.
TEST(SignalTexts, CommandsReadAsTheListShowsThem) {
    MoSignal signal;
    MoFillSceneSignals(signal);
    MoSignalParam speed;
    speed.paramId = u"speed";
    speed.type = MoSignalParamType::floating;
    // Floating values are written with three decimals, so 1.5 reads "1.500".
    speed.setFloat(1.5f);
    struct Case {
        const char* what;
        const char16_t* id;
        std::vector<MoSignalParam> params;
        const char16_t* note;
        const char16_t* text;
    } cases[] = {
        {"an unknown command", u"nope", {}, u"", u"?  [    ]"},
        {"integer and floating", u"mv", {MoSceneParam(u"x", MoSignalParamType::integer, 5), speed}, u"",
         u"move  [    5  ,1.500  ]"},
        {"a note's tab and line feed", u"st", {}, u"a\tb\n", u"stop  [    ]  \"a\\tb\\n\""},
        {"a carriage return, a backslash stays", u"st", {}, u"\\\r", u"stop  [    ]  \"\\\\r\""},
        {"an index names its item", u"mv", {MoSceneParam(u"dir", MoSignalParamType::index, 30)}, u"", u"move  [    right  ]"},
        {"an index of no item", u"mv", {MoSceneParam(u"dir", MoSignalParamType::index, 25)}, u"", u"move  [    ?  ]"},
        {"an index of no parameter settings", u"mv", {MoSceneParam(u"zz", MoSignalParamType::index, 10)}, u"",
         u"move  [    ?  ]"},
        {"an integer without settings", u"nope", {MoSceneParam(u"x", MoSignalParamType::integer, -3)}, u"",
         u"?  [    -3  ]"},
        {"none shows nothing between its separators", u"mv",
         {MoSceneParam(u"mark", MoSignalParamType::none, 0), MoSceneParam(u"x", MoSignalParamType::integer, 1)}, u"",
         u"move  [      ,1  ]"},
    };
    // A parameter is followed by two spaces, and a comma precedes the next one. 5 and 1.5 thus
    // give "5  ,1.500  " after the opening four spaces; a parameter of type none adds no text but
    // keeps its two spaces and the comma. A backslash in the note is not doubled, so the pair
    // backslash and carriage return comes out as two backslashes and an r.
    for (const Case& c : cases) {
        MoSignalCommand command;
        command.commandId = c.id;
        command.params = c.params;
        command.note = c.note;
        EXPECT_EQ(SignalCommandToString(command, &signal), UnicodeString(c.text)) << c.what;
    }
    // "mv" is a known command in the scene, so the "?" comes from the null settings. A null
    // pointer is accepted and treated as settings that lack everything.
    MoSignalCommand unknown;
    unknown.commandId = u"mv";
    EXPECT_EQ(SignalCommandToString(unknown, nullptr), u"?  [    ]") << "no settings at all";
}
