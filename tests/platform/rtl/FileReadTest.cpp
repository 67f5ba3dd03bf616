#include "platform/rtl/Classes.h"
#include "platform/rtl/IOUtils.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/MoFileRead.h"
#include "tests/platform/rtl/MoTestFolder.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string readAll(int fd) {
    std::string bytes;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, std::size_t(n));
    return bytes;
}

}  // namespace

// A pipe, a folder, a device and a socket are refused before they are
// opened, so none holds the reader; a link to a regular file reads as the
// file, and a missing file fails as the system's open fails.
TEST(MoFileRead, WhatIsNoRegularFileIsRefusedBeforeItIsOpened) {
    MoTestFolder folder;
    const MoHostileFiles files(folder.folder(), ".txt", "text");
    for (const MoHostileEntry& entry : files.entries()) {
        const char* path = entry.path.c_str();
        EXPECT_EQ(MoRefusalToRead(path), entry.refused() ? entry.refusal : 0) << entry.what;
        int fd = -1, openError = 0, streamError = 0, wholeError = 0;
        std::FILE* stream = nullptr;
        std::string whole;
        bool wholeRead = false;
        EXPECT_TRUE(files.returnsWithoutWaiting([&] {
            fd = MoOpenToRead(path);
            openError = errno;
            stream = MoOpenStreamToRead(path);
            streamError = errno;
            wholeRead = MoReadWholeFile(path, whole);
            wholeError = errno;
        })) << entry.what << " held the reader";
        if (entry.refusal == 0) {
            ASSERT_GE(fd, 0) << entry.what;
            EXPECT_EQ(readAll(fd), "text") << entry.what;
            // It blocks as a descriptor opened the usual way does.
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << entry.what;
            ASSERT_NE(stream, nullptr) << entry.what;
            char buffer[8] = {};
            EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, stream), 4u) << entry.what;
            EXPECT_TRUE(wholeRead) << entry.what;
            EXPECT_EQ(whole, "text") << entry.what;
        } else {
            EXPECT_EQ(fd, -1) << entry.what;
            EXPECT_EQ(openError, entry.refusal) << entry.what;
            EXPECT_EQ(stream, nullptr) << entry.what;
            EXPECT_EQ(streamError, entry.refusal) << entry.what;
            EXPECT_FALSE(wholeRead) << entry.what;
            EXPECT_EQ(wholeError, entry.refusal) << entry.what;
            EXPECT_EQ(whole, "") << entry.what;
        }
        if (fd >= 0) ::close(fd);
        if (stream) std::fclose(stream);
    }
    // Extra open flags keep their meaning: a link is refused where asked.
    const int link = MoOpenToRead(files.entries()[4].path.c_str(), O_NOFOLLOW);
    EXPECT_EQ(link, -1);
    EXPECT_EQ(errno, ELOOP);
    // A file of the system's own folders reports no size, and is read to its end.
    std::string status;
    ASSERT_TRUE(MoReadWholeFile("/proc/self/status", status));
    EXPECT_NE(status.find("Pid:"), std::string::npos);
}

// The runtime's own readers go through the guard: the file stream refuses
// to open, the copy refuses its source and writes nothing, the INI file
// reads as empty; each as it treats a file it cannot open.
TEST(MoFileRead, TheRuntimesReadersRefuseWithTheirOwnErrors) {
    MoTestFolder folder;
    const MoHostileFiles files(folder.folder(), ".ini", "[Section]\nkey=value\n");
    const std::size_t made = folder.entries().size();
    for (const MoHostileEntry& entry : files.entries()) {
        const UnicodeString path(entry.path);
        const UnicodeString copy = folder.path("copy.ini");
        std::string streamError;
        std::string streamText;
        int copyError = 0;
        UnicodeString iniValue;
        EXPECT_TRUE(files.returnsWithoutWaiting([&] {
            try {
                TFileStream stream(path, fmOpenRead | fmShareDenyNone);
                char buffer[64] = {};
                streamText.assign(buffer, std::size_t(stream.Read(buffer, sizeof buffer)));
            } catch (const EFOpenError& e) {
                streamError = e.Message().ToUtf8();
            }
            try {
                TFile::Copy(path, copy, true);
            } catch (const EInOutError& e) {
                copyError = e.ErrorCode;
            }
            iniValue = TMemIniFile(path).ReadString(u"Section", u"key", u"none");
        })) << entry.what << " held the reader";
        if (entry.refusal == 0) {
            EXPECT_EQ(streamText, "[Section]\nkey=value\n") << entry.what;
            EXPECT_EQ(copyError, 0) << entry.what;
            EXPECT_TRUE(TFile::Exists(copy)) << entry.what;
            EXPECT_EQ(iniValue, UnicodeString(u"value")) << entry.what;
        } else {
            EXPECT_NE(streamError.find("Cannot open file \"" + entry.path + "\""), std::string::npos)
                << entry.what << ": " << streamError;
            EXPECT_EQ(copyError, entry.refusal) << entry.what;
            // What the fixture made: nothing more.
            EXPECT_EQ(folder.entries().size(), made) << entry.what << ": the copy wrote";
            EXPECT_EQ(iniValue, UnicodeString(u"none")) << entry.what;
        }
        std::filesystem::remove(copy.ToUtf8());
    }
}
