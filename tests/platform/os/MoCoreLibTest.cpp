/*
 * Checks the folder dialog, the desktop opener and the open-failure listener through replaceable
 * hooks. Each test installs its own services, opener or listener, keeps what was there before, and
 * puts it back before its locals die, because the hooks refer to those locals. The last test also
 * runs the desktop opener for real, with PATH pointed at a folder of its own.
 */
#include "platform/os/MoCoreLib.h"
#include "platform/os/MoDisplayServices.h"
#include "platform/os/MoLaunch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class FolderServices : public MoDisplayServices {
public:
    // Each request is recorded as "title|startFolder" before the answer is looked at, so cancelled
    // calls show up in the list too. An empty answer plays the user who cancels.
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

    // These 33 characters and their terminator do not fit the 16-byte buffer, so the call has to
    // fail although the services did choose a folder.
    services.answer = "/a/folder/too/long/for/the/buffer";
    EXPECT_FALSE(MoCoreLib_BrowseFolderDialogImpl(nullptr, "Pick", "/tmp", buffer, sizeof buffer));
    services.answer.clear();
    EXPECT_FALSE(MoCoreLib_BrowseFolderDialogImpl(nullptr, "Pick", nullptr, buffer, sizeof buffer));
    // The null start folder of the third call reaches the services as an empty string, hence
    // "Pick|" with nothing after the bar.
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
    // Just the web address was recorded, so the option-like and the empty target are turned down
    // before the opener is asked.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/"});
}

// A failed open reaches the listener with its target: an opener that
// refuses it, a target that would read as an option, no desktop opener on
// the path and an opener that ends with a failure.
TEST(MoOpenFailureListener, HearsOfEveryOpenThatFailed) {
    // The listener may be called from another thread while the test waits, so the list is touched
    // only under this mutex until the wait is over.
    std::mutex mutex;
    std::condition_variable heard;
    std::vector<std::string> failed;
    MoOpenFailureListener previousListener = moSetOpenFailureListener([&](const std::string& target) {
        std::lock_guard<std::mutex> lock(mutex);
        failed.push_back(target);
        heard.notify_all();
    });
    MoDefaultHandlerOpener previous = moSetDefaultHandlerOpener([](const std::string& target) {
        return target != "https://refused.example/";
    });
    EXPECT_TRUE(moOpenWithDefaultHandler("https://example.com/"));
    EXPECT_FALSE(moOpenWithDefaultHandler("https://refused.example/"));
    EXPECT_FALSE(moOpenWithDefaultHandler("--help"));
    EXPECT_FALSE(moOpenWithDefaultHandler(""));
    moSetDefaultHandlerOpener(previous);

    // The desktop opener itself: missing, then one that fails.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    const std::filesystem::path bin = std::filesystem::temp_directory_path() / ("opener-" + std::to_string(::getpid()));
    std::filesystem::create_directories(bin);
    // The new folder is still empty and is the whole search path, so no desktop opener can be
    // found.
    setenv("PATH", bin.c_str(), 1);
    EXPECT_FALSE(moOpenWithDefaultHandler("https://no-opener.example/"));
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 3\n";
    // A file written through a stream has no execute permission, and without it the script could
    // not be started.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // The call succeeds because the script was started; its exit code 3 arrives later, and only
    // through the listener.
    EXPECT_TRUE(moOpenWithDefaultHandler("/no/program/for/this"));
    setenv("PATH", path.c_str(), 1);
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The wait ends at the fourth failure, or after ten seconds so that a lost report fails
        // the comparison below instead of hanging. The empty target is refused but not reported,
        // so four are expected and not five.
        heard.wait_for(lock, std::chrono::seconds(10), [&] { return failed.size() >= 4; });
        EXPECT_EQ(failed, (std::vector<std::string>{"https://refused.example/", "--help", "https://no-opener.example/",
                                                    "/no/program/for/this"}));
    }
    moSetOpenFailureListener(previousListener);
    std::filesystem::remove_all(bin);
}
