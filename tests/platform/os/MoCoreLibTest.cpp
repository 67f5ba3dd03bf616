#include "platform/os/MoCoreLib.h"
#include "platform/os/MoDisplayServices.h"
#include "platform/os/MoLaunch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FolderServices : public MoDisplayServices {
public:
    bool browseFolder(const std::string& title, const std::string& startFolder, std::string& chosen) override {
        asked.push_back(title + "|" + startFolder);
        if (answer.empty()) return false;
        chosen = answer;
        return true;
    }
    std::vector<std::string> asked;
    std::string answer;
};

}  // namespace

TEST(MoCoreLibBrowseFolder, AnswersThroughTheInstalledServices) {
    FolderServices services;
    MoDisplayServices* previous = setMoDisplayServices(&services);
    char buffer[16] = "untouched";

    services.answer = "/tmp/chosen";
    EXPECT_TRUE(MoCoreLib_BrowseFolderDialogImpl(nullptr, "Pick", "/tmp", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "/tmp/chosen");

    services.answer = "/a/folder/too/long/for/the/buffer";
    EXPECT_FALSE(MoCoreLib_BrowseFolderDialogImpl(nullptr, "Pick", "/tmp", buffer, sizeof buffer));
    services.answer.clear();
    EXPECT_FALSE(MoCoreLib_BrowseFolderDialogImpl(nullptr, "Pick", nullptr, buffer, sizeof buffer));
    EXPECT_EQ(services.asked, (std::vector<std::string>{"Pick|/tmp", "Pick|/tmp", "Pick|"}));

    setMoDisplayServices(previous);
    EXPECT_FALSE(MoCoreLib_BrowseFolderDialogImpl(nullptr, "Pick", "/tmp", buffer, sizeof buffer))
        << "without a display nothing is chosen";
}

TEST(MoDefaultHandlerOpener, ReplacesTheDesktopOpenerAndStillRefusesOptions) {
    std::vector<std::string> opened;
    MoDefaultHandlerOpener previous = moSetDefaultHandlerOpener([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    EXPECT_TRUE(moOpenWithDefaultHandler("https://example.com/"));
    EXPECT_FALSE(moOpenWithDefaultHandler("--help"));
    EXPECT_FALSE(moOpenWithDefaultHandler(""));
    moSetDefaultHandlerOpener(previous);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/"});
}
