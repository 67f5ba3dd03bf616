/*
 * Checks how a free name is derived from a wanted one, first against the keys of a map and then
 * against files in a test folder. Both parts run from tables of wanted and expected names,
 * followed by single checks of the limits. Asking for a path leaves no file behind at the returned
 * one: b.png is asked twice, with the folder unchanged in between, and gives b_2.png both times.
 */
#include "app/serialization/MoUniqueName.h"

#include "MoSerializationTestUtil.h"

#include <map>

TEST(MoUniqueName, NamesInAContainer) {
    struct Case { std::vector<const char16_t*> taken; const char16_t* wanted; bool force; const char16_t* want; };
    // A trailing number is counted up in its own width, so 007 gives 008 while 9 grows to 10.
    // Forcing numbers a free Bone, yet Bone_01 already has a number and stays.
    const Case cases[] = {
        {{u"Part", u"Part_1"}, u"Part", false, u"Part_2"},
        {{u"Part", u"Part_1"}, u"Part_1", false, u"Part_2"},
        {{u"Part_007"}, u"Part_007", false, u"Part_008"},
        {{u"Part_9"}, u"Part_9", false, u"Part_10"},
        {{}, u"Bone", false, u"Bone"},
        {{}, u"Bone", true, u"Bone_1"},
        {{}, u"Bone_01", true, u"Bone_01"},
        {{u"Part_"}, u"Part_", false, u"Part__1"},
        {{u"Part_x"}, u"Part_x", false, u"Part_x_1"},
        {{u"Part_-3"}, u"Part_-3", false, u"Part_-3_1"},
        {{u"part"}, u"Part", false, u"Part"},
        {{u"A", u"A_1", u"A_2"}, u"A", true, u"A_3"},
    };
    for (const auto& c : cases) {
        std::map<UnicodeString, void*> names;
        for (const char16_t* n : c.taken) names[n] = nullptr;
        EXPECT_EQ(makeUniqueName(names, c.wanted, c.force, 32, true), UnicodeString(c.want))
            << UnicodeString(c.wanted);
    }
}

TEST(MoUniqueName, NumberedCandidatesFitTheMaximumLength) {
    const UnicodeString longName(std::u16string(40, u'n'));
    std::map<UnicodeString, int> names{{longName, 0}};
    // The limit is 32: the 40 letters are cut to 30 so that the two characters of _1 still fit.
    const UnicodeString unique = makeUniqueName(names, longName, false, 32, true);
    EXPECT_EQ(unique, UnicodeString(std::u16string(30, u'n')) + u"_1");
    // A free wanted name is never shortened.
    EXPECT_EQ(makeUniqueName(std::map<UnicodeString, int>(), longName, false, 32, true), longName);
    // Without suffix parsing the number is appended.
    EXPECT_EQ(makeUniqueName(std::map<UnicodeString, int>{{u"P_1", 0}}, u"P_1", false, 32, false),
              UnicodeString(u"P_1_1"));
}

TEST(MoUniqueName, FreeFilePaths) {
    MoTestFolder folder;
    for (const char* name : {"b.png", "b_1.png", "c_07.png", "d_999.png", "e_0.png", "f_98.png", "f_99.png"})
        moWriteFile(folder.file(name), "x");
    struct Case { const char* path; const char* want; };
    const Case cases[] = {
        {"none.png", "none.png"},
        {"b.png", "b_2.png"},
        {"c_07.png", "c_08.png"},
        {"e_0.png", "e.png"},
        {"d_999.png", ""},   // 1000 is beyond the largest number
    };
    for (const auto& c : cases) {
        // An empty want means that no path comes back, so it is not joined to the folder.
        const UnicodeString want = *c.want ? folder.path(c.want) : UnicodeString();
        EXPECT_EQ(MoGetUniqueFileName(folder.path(c.path), true, 999), want) << c.path;
    }
    // Every number taken: no path comes back, never an existing file's.
    MoLogRecorder log;
    // Counting goes on from 98 and the limit is 99; both files exist, so no number is left to try.
    EXPECT_EQ(MoGetUniqueFileName(folder.path("f_98.png"), true, 99), UnicodeString());
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"No creatable filepath with digits found for").size(), 1u);
    EXPECT_EQ(MoGetUniqueFileName(folder.path("b.png"), false, 999), folder.path("b_2.png"));
}
