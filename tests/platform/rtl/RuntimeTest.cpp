/*
 * Checks the runtime layer's threads, ini reader and variants as a caller sees them, with no state
 * shared between the tests. One worker goes through start, terminate and wait, and a second one
 * throws from its body. The ini test parses a single text and reads it back by section and key,
 * and the variant test sets conversions that work beside ones that must throw.
 */
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Thread.h"
#include "platform/rtl/Variants.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(TThread, RunsWaitsAndKeepsEscapedException) {
    struct Worker : TThread {
        bool fail = false;
        int seen = 0;
        // Waits here because Execute uses this struct's members, which are gone by the time the
        // base destructor runs. WaitFor must therefore stand being called again after the test's
        // own call.
        ~Worker() override { WaitFor(); }
        void Execute() override {
            if (fail) throw std::runtime_error("boom");
            while (!Terminated()) ++seen, Sleep(1);
            ReturnValue = 7;
        }
    };
    Worker w;
    EXPECT_EQ(w.WaitFor(), 0);   // not started: returns at once
    w.Start();
    EXPECT_THROW(w.Start(), EThread);
    TThread::Sleep(5);
    // Must come before WaitFor, as the loop in Execute ends only once Terminated() is true.
    w.Terminate();
    EXPECT_EQ(w.WaitFor(), 7);
    EXPECT_TRUE(w.Finished());
    EXPECT_FALSE(w.FatalException());
    Worker bad;
    bad.fail = true;
    bad.Start();
    bad.WaitFor();
    EXPECT_TRUE(bad.FatalException());
}

TEST(TThread, TickCountAdvancesInMilliseconds) {
    std::uint32_t a = TThread::GetTickCount();
    TThread::Sleep(30);
    // Unsigned subtraction stays right when the counter wraps: 0x0000000E - 0xFFFFFFF0 is 30.
    std::uint32_t elapsed = TThread::GetTickCount() - a;
    EXPECT_GE(elapsed, 30u);
    // The wide upper bound allows for a busy machine yet catches a wrong unit, since 30 ms in
    // microseconds would be 30000.
    EXPECT_LT(elapsed, 2000u);
}

TEST(TMemIniFile, SectionsKeysAndDefaults) {
    auto ini = TMemIniFile::FromText(
        u"; help index\r\n[HELP]\r\nBase = http://example.invalid/$$LANG$$ \r\n"
        u"[help_Rendering]\nPAGE=render.html\nCount=12\nOn=true\n[HELP]\nExtra=1\nbroken line\n=novalue\n");
    EXPECT_EQ(ini.ReadString(u"help", u"BASE", u"-"), UnicodeString(u"http://example.invalid/$$LANG$$"));
    EXPECT_EQ(ini.ReadString(u"HELP", u"Extra", u"-"), UnicodeString(u"1"));   // repeated section merges
    EXPECT_EQ(ini.ReadString(u"HELP", u"missing", u"-"), UnicodeString(u"-"));
    EXPECT_EQ(ini.ReadInteger(u"HELP_Rendering", u"Count", 0), 12);
    // Text that is no number gives the caller's default, not an error.
    EXPECT_EQ(ini.ReadInteger(u"HELP_Rendering", u"PAGE", -1), -1);
    EXPECT_TRUE(ini.ReadBool(u"HELP_Rendering", u"On", false));
    EXPECT_TRUE(ini.ValueExists(u"HELP_Rendering", u"page"));
    EXPECT_FALSE(ini.SectionExists(u"HELP_None"));
    EXPECT_EQ(ini.ReadSections().size(), 2u);
    TMemIniFile missing(u"/nonexistent/file.ini");
    EXPECT_EQ(missing.ReadString(u"a", u"b", u"d"), UnicodeString(u"d"));
}

TEST(OleVariant, Conversions) {
    EXPECT_EQ(OleVariant().AsInteger(), 0);
    EXPECT_EQ(OleVariant().AsString(), UnicodeString());
    EXPECT_EQ(OleVariant(u"42").AsInteger(), 42);
    EXPECT_EQ(OleVariant(u" -7 ").AsInteger(), -7);
    EXPECT_EQ(OleVariant(u"0.25").AsSingle(), 0.25f);
    EXPECT_TRUE(OleVariant(u"1").AsBoolean());
    EXPECT_FALSE(OleVariant(u"0").AsBoolean());
    EXPECT_EQ(OleVariant(12).AsString(), UnicodeString(u"12"));
    // Needs single precision: 0.1f widened to double is about 0.100000001490116.
    EXPECT_EQ(OleVariant(0.1f).AsString(), UnicodeString(u"0.1"));
    EXPECT_EQ(OleVariant(0.1).AsString(), UnicodeString(u"0.1"));
    const float third = 1.0f / 3;   // single texts read back to the same single
    EXPECT_EQ(OleVariant(OleVariant(third).AsString()).AsSingle(), third);
    EXPECT_EQ(OleVariant("\xE6\xAD\xA9").AsString(), UnicodeString(u"\u6B69"));
    EXPECT_TRUE(VarIsStr(OleVariant(u"x")));
    EXPECT_EQ(VarToStr(OleVariant::Null()), UnicodeString());
    EXPECT_THROW(OleVariant(u"abc").AsInteger(), EVariantTypeCastError);
    EXPECT_THROW(OleVariant(u"").AsInteger(), EVariantTypeCastError);
    EXPECT_THROW(OleVariant(u"5000000000").AsInteger(), EVariantTypeCastError);
    // Null throws, while the default-constructed variant above reads as 0.
    EXPECT_THROW(OleVariant::Null().AsInteger(), EVariantError);
}
