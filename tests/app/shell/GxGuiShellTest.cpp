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
    for (const char16_t* path : {u"/p/a.mopj", u"/p/b.mopj", u"\\p\\a.mopj"}) shell.AddRecentDocument(path);
    EXPECT_EQ(shell.RecentDocuments(), (std::deque<UnicodeString>{u"/p/a.mopj", u"/p/b.mopj"}));
}
