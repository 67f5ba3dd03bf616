// The main window's progress display that the automatic backup shows.
#include "app/backup/MoProgressBar.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "tests/app/foundation/MoLogRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The warning and error lines the recorder caught.
std::vector<UnicodeString> reported(const MoLogRecorder& log) {
    std::vector<UnicodeString> lines;
    for (const auto& [level, message] : log.lines)
        if (level >= MoLogLevel::warning) lines.push_back(message);
    return lines;
}

TEST(MoProgressDisplay, BindsTheMainWindowsControls) {
    MoLogRecorder log;
    // Drops any display left from earlier, so the instance made next starts unbound.
    MoProgressBar::destroy();
    MoProgressBar* bar = MoProgressBar::instance();
    EXPECT_EQ(MoProgressBar::instance(), bar);
    bar->setText(u"unbound");  // changes nothing, fails nothing
    bar->init(nullptr, nullptr, nullptr);
    const std::vector<UnicodeString> lines = reported(log);
    // Each null argument is logged as a pair of lines, and the named condition is the second of
    // the pair, hence the odd indexes 1, 3 and 5 below.
    ASSERT_EQ(lines.size(), 6u) << "three reports of two lines";
    EXPECT_EQ(lines[1], u"must exist->aLayout");
    EXPECT_EQ(lines[3], u"must exist->aBar");
    EXPECT_EQ(lines[5], u"must exist->aText");
    Application->Initialize();
    TForm form(nullptr);
    auto* layout = new TLayout(&form);
    auto* progress = new TProgressBar(&form);
    auto* text = new TText(&form);
    // Starts hidden so that the visible layout checked later can only come from setVisible(true).
    layout->SetVisible(false);
    bar->init(layout, progress, text);
    bar->setVisible(true);
    // The range is given reversed: both ends must be stored as passed, 10 and 5, with neither
    // pulled to the other.
    bar->setRange(10, 5);
    bar->update(7);
    bar->setText(u"Saving hero.moae");
    bar->pump();
    EXPECT_TRUE(layout->Visible());
    EXPECT_EQ(progress->Min(), 10) << "minimum first";
    EXPECT_EQ(progress->Max(), 5);
    EXPECT_EQ(text->Text(), u"Saving hero.moae");
    // Clears the global pointer as well, so bar must not be used after this; the next instance()
    // call builds a new object without controls.
    MoProgressBar::destroy();
    EXPECT_EQ(gProgressBar, nullptr);
    EXPECT_EQ(MoProgressBar::instance()->bar, nullptr) << "a new one is unbound";
    MoProgressBar::destroy();
}

} // namespace
