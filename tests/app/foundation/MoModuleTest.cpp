#include "app/foundation/MoModule.h"

#include "app/foundation/MoLog.h"
#include "platform/os/MoDisplayServices.h"

#include <gtest/gtest.h>

#include <array>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

TEST(MoModule, CopyToWChar) {
    wchar_t buf[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(MoWideCharUtl::CopyToWChar(buf, 3, u"ABC"), 0u);   // no room for the zero
    EXPECT_EQ(buf[0], L'x');
    EXPECT_EQ(MoWideCharUtl::CopyToWChar(buf, 4, u"ABC"), 3u);
    EXPECT_EQ(std::wstring(buf), L"ABC");
    EXPECT_EQ(MoWideCharUtl::CopyToWChar(buf, 1, u""), 0u);
    EXPECT_EQ(buf[0], L'\0');
    // Units are copied one by one: a surrogate pair stays two characters.
    wchar_t pair[3];
    EXPECT_EQ(MoWideCharUtl::CopyToWChar(pair, 3, u"\U0001F600"), 2u);
    EXPECT_EQ(pair[0], 0xD83D);
    EXPECT_EQ(MoWideCharUtl::GetWCharLength(L"abcdef", 4), 4u);
    EXPECT_EQ(MoWideCharUtl::GetWCharLength(L"ab", 4), 2u);
}

TEST(MoModule, ProcessAndThreadIdentity) {
    wchar_t name[64];
    ASSERT_GT(MoModule::GetProcessName(MoModule::GetPid(), name, 64), 0u);
    EXPECT_EQ(std::wstring(name), L"TEST_FOUNDATION");
    // A process that has ended: an empty name.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    name[0] = L'?';
    EXPECT_EQ(MoModule::GetProcessName(child, name, 64), 0u);
    EXPECT_EQ(name[0], L'\0');
    std::uint64_t main = MoModule::GetTid(), other = 0;
    std::thread([&] { other = MoModule::GetTid(); }).join();
    EXPECT_NE(main, 0u);
    EXPECT_NE(other, 0u);
    EXPECT_NE(main, other);
    EXPECT_EQ(main, static_cast<std::uint64_t>(MoModule::GetPid()));   // the main thread's id is the pid
}

TEST(MoModule, ReservedWords) {
    for (const char16_t* word : {u"con", u"Nul", u"COM0", u"lpt9", u"AUX", u"prn"})
        EXPECT_TRUE(MoEqualsOSReservedWord(word)) << UnicodeString(word);
    for (const char16_t* word : {u"COM", u"COMA", u"COM10", u"LPT", u"CON1", u"CON.txt", u""})
        EXPECT_FALSE(MoEqualsOSReservedWord(word)) << UnicodeString(word);
}

namespace {

struct FakeDisplay : MoDisplayServices {
    std::vector<MoScreenFrame> frames;
    TShiftState shift;
    bool space = false;
    int warpedX = -1, warpedY = -1;
    std::vector<MoScreenFrame> screens() override { return frames; }
    void pointerPosition(double& x, double& y) override { x = 10.9, y = -3.7; }
    void warpPointer(int x, int y) override { warpedX = x, warpedY = y; }
    bool isSpaceKeyDown() override { return space; }
    TShiftState modifierKeys() override { return shift; }
};

struct Installed {
    explicit Installed(MoDisplayServices* s) : previous(setMoDisplayServices(s)) {}
    ~Installed() { setMoDisplayServices(previous); }
    MoDisplayServices* previous;
};

struct Rect { int x, y, w, h; };
struct PointF { float X, Y; };

}  // namespace

TEST(MoModule, DisplayAndInputThroughServices) {
    Rect r{9, 9, 9, 9};
    MoGetScreenSize(r);   // headless: no screens
    EXPECT_EQ(r.w, 0);
    EXPECT_FALSE(MoIsKeyPressing(MoVirtualKey::Space));

    FakeDisplay fake;
    Installed installed(&fake);
    fake.frames = {{0, 0, 1440, 900}};
    MoGetScreenSize(r);
    EXPECT_EQ((std::array{r.x, r.y, r.w, r.h}), (std::array{0, 0, 1440, 900}));
    fake.frames.push_back({1440, -900, 1920, 1080});
    MoGetScreenSize(r);
    EXPECT_EQ((std::array{r.x, r.y, r.w, r.h}), (std::array{0, -900, 3360, 1800}));

    fake.space = true;
    EXPECT_TRUE(MoIsKeyPressing(MoVirtualKey::Space));
    EXPECT_FALSE(MoIsKeyPressing(static_cast<MoVirtualKey>(1)));

    fake.shift = {ssCtrl};
    EXPECT_FALSE(MoContainsCtrl(getModifierKeys(), false));
    EXPECT_TRUE(MoContainsCtrl(getModifierKeys(), true));
    fake.shift = {ssCommand, ssShift};
    EXPECT_TRUE(MoContainsCtrl(getModifierKeys(), false));

    std::int32_t x, y;
    MoGetMousePos(x, y);
    EXPECT_EQ(x, 10);   // truncated toward zero
    EXPECT_EQ(y, -3);
    PointF p{};
    MoGetMousePos(p);
    EXPECT_EQ(p.X, 10.0f);
    MoSetMousePos(5, 6);
    EXPECT_EQ(fake.warpedX, 5);
    EXPECT_EQ(fake.warpedY, 6);
}

TEST(MoModule, MachineFacts) {
    std::int32_t major = -1, minor = -1;
    MoGetOSXVersionInfo(nullptr, &major, &minor, nullptr);
    EXPECT_GT(major, 0);
    EXPECT_GE(minor, 0);
    EXPECT_FALSE(MoGetMachineUniqueID().empty());
    EXPECT_EQ(MoGetMachineUniqueID(), MoGetOSXSerialNumber());
}

TEST(MoModule, SystemNameAndLogBlock) {
    namespace fs = std::filesystem;
    const fs::path log = fs::path(std::getenv("HOME")) / ("pcinfo-" + std::to_string(::getpid()) + ".log");
    const UnicodeString previous = MoLogGetFullPath();
    setLogFilePath(UnicodeString(log.string()));
    std::int32_t major = 0, minor = 0, patch = 0;
    MoGetOSXVersionInfo(nullptr, &major, &minor, &patch);
    const std::string version = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    logPcInformation();
    EXPECT_EQ(MoGetOSName(false), UnicodeString("Linux " + version));   // reported, and answered all the same
    setLogFilePath(previous);

    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    fs::remove(log);
    ASSERT_EQ(lines.size(), 7u);
    const auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(endsWith(lines[0], "***** PC Information *****\r"));
    EXPECT_TRUE(endsWith(lines[2], "Linux " + version + " \r")) << lines[2];
    EXPECT_TRUE(endsWith(lines[4], "***************************\r"));
    EXPECT_NE(lines[5].find("ASSERTION FAILED"), std::string::npos);
    EXPECT_TRUE(endsWith(lines[6], "version == true\r")) << lines[6];
}
