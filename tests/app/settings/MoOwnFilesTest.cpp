// The program's own settings documents where no regular file stands (a pipe,
// a socket, a link to a device): neither the defaults written after the
// failed read nor a later save go there.
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoWriteLog.h"
#include "app/model/MoSignal.h"
#include "app/settings/MoOptions.h"
#include "tests/app/foundation/MoLogRecorder.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/platform/rtl/MoTestFolder.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class InstalledWriteLog {
public:
    InstalledWriteLog() : previous_(MoSetWriteReport(&log_)) {}
    ~InstalledWriteLog() { MoSetWriteReport(previous_); }

private:
    MoWriteLog log_;
    MoWriteReport* previous_;
};

// The preferences and the signal settings at each path: loaded as at start,
// saved again as at the end; the node stays what it was, no box asks the
// user, and the log says once that it was left.
TEST(MoOwnSettingsFiles, WhatIsNoRegularFileIsLeftAsFoundAndTheLogSaysSoOnce) {
    MoTestTexts texts;
    MoRecordingMessagePresenter presenter{MoQueryResult::Yes};
    MoTestFolder folder;
    InstalledWriteLog installed;
    MoLogRecorder log;
    const bool node = MoMakeNullNode(folder.file(".null"));
    std::vector<int> sockets;
    const struct Kind {
        const char* name;
        std::function<bool(const std::string&)> make;
        std::function<bool(const std::string&)> kept;
    } kinds[] = {
        {"pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
         [](const std::string& p) { return fs::symlink_status(p).type() == fs::file_type::fifo; }},
        {"socket",
         [&](const std::string& p) {
             sockets.push_back(MoBindSocket(fs::path(p).parent_path(), fs::path(p).filename()));
             return sockets.back() >= 0;
         },
         [](const std::string& p) { return fs::symlink_status(p).type() == fs::file_type::socket; }},
        {"device", [](const std::string& p) { return ::symlink(".null", p.c_str()) == 0; },
         [&](const std::string& p) { return fs::is_symlink(p) && MoIsNullNode(folder.file(".null")); }},
    };
    const struct Document {
        const char* extension;
        std::function<void(const UnicodeString&)> startAndEnd;
    } documents[] = {
        {".moop",
         [](const UnicodeString& path) {
             bool quit = false;
             MoOptions::loadFromFile(path, false, &quit, MoDocumentBase::defaultIoOptions)->saveToFile();
             MoOptions::destroy();
         }},
        {".mo-signalsettings",
         [](const UnicodeString& path) {
             MoSignal::loadFromFile(path)->saveToFile();
             MoSignal::destroy();
         }},
    };
    for (const Kind& kind : kinds) {
        if (std::string(kind.name) == "device" && !node) continue;   // not root: no node to make
        for (const Document& document : documents) {
            const std::string path = folder.file(kind.name + std::string(document.extension));
            ASSERT_TRUE(kind.make(path)) << path;
            document.startAndEnd(UnicodeString(path));
            EXPECT_TRUE(kind.kept(path)) << path << " was replaced";
            EXPECT_EQ(log.count(MoLogLevel::warning, UnicodeString(path) + u" is a"), 1) << path;
        }
    }
    for (const int socket : sockets) ::close(socket);
    EXPECT_TRUE(presenter.requests().empty()) << presenter.requests().front().textId;
}

} // namespace
