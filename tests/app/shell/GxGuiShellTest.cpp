/*
 * Exercises shells built on the spot, with no fixture or loaded GUI content, through commands,
 * recent documents and cursor handles, where 0 stands for no cursor.
 */
#include "app/shell/GxGuiShell.h"

#include <gtest/gtest.h>

TEST(GxGuiShellTest, CommandsRunWhenRegisteredAndEnabled) {
    GxGuiShell shell;
    int runs = 0;
    shell.RegisterCommand(u"Convert", [&] { ++runs; });
    EXPECT_TRUE(shell.ExecuteCommand(u"Convert"));
    EXPECT_FALSE(shell.ExecuteCommand(u"Unknown"));
    shell.SetCommandEnabled(u"Convert", false, false);
    EXPECT_FALSE(shell.ExecuteCommand(u"Convert"));
    EXPECT_EQ(runs, 1);
}

TEST(GxGuiShellTest, RecentDocumentsHoldEachPathOnceNewestFirst) {
    GxGuiShell shell;
    // The third path is the first one written with backslashes. It is stored as /p/a.mopj, so it
    // moves that entry to the front instead of adding a third.
    for (const char16_t* path : {u"/p/a.mopj", u"/p/b.mopj", u"\\p\\a.mopj"}) shell.AddRecentDocument(path);
    EXPECT_EQ(shell.RecentDocuments(), (std::deque<UnicodeString>{u"/p/a.mopj", u"/p/b.mopj"}));
}

TEST(GxGuiShellTest, CursorsAreMadeOnFirstUseAndForgottenWhenReleased) {
    GxGuiShell shell;
    const long move = shell.FindCursor(u"LoCursorMove");
    ASSERT_NE(move, 0);
    EXPECT_EQ(shell.FindCursor(u"LoCursorMove"), move);
    EXPECT_EQ(shell.FindCursor(u"NoSuchCursor"), 0);
    EXPECT_EQ(shell.CursorName(move), u"LoCursorMove");

    shell.SetCursor(move);
    EXPECT_EQ(shell.GetCurrentCursor(), move);
    shell.ReleaseCursor(move);
    EXPECT_EQ(shell.GetCurrentCursor(), 0);
    EXPECT_EQ(shell.CursorName(move), u"");
    shell.SetCursor(move);   // released: no cursor
    EXPECT_EQ(shell.GetCurrentCursor(), 0);
    // A released handle is not handed out again: the next find makes a cursor under a new number.
    EXPECT_NE(shell.FindCursor(u"LoCursorMove"), move);
    EXPECT_EQ(shell.ColorTable(u"GizmoFrame"), 0xFF87CEEBu);
}
