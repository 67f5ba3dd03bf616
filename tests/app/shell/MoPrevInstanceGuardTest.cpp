// The previous-instance guard, between processes named "motiloom" (the
// shell probe and idle processes), each test on a block of its own.
#include "app/shell/MoPrevInstanceGuard.h"
#include "tests/app/shell/MoChild.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstring>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the instance guard in real child processes that meet in one shared memory block, and checks
// which of them are let in. A probe started with hold reports its slot and keeps it until its
// input is closed, while one started with check reports a verdict. Between these steps the test
// process reads the block or plants one with chosen slots. The block's name is built from the
// process id and the test's name, and it is unlinked before and after each test.
const std::string kVersion = "6.5.0";

class PrevInstanceGuard : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        block = "MoGuardTest" + std::to_string(getpid()) + "_" + info->name();
        // The process id stands ahead of the test name, so the cut can only shorten the latter.
        if (block.size() > 60) block.resize(60);
        // Removes a block left under this name by a run that never reached TearDown. Usually there
        // is none, so the result is ignored.
        shm_unlink(systemName().c_str());
    }
    void TearDown() override { shm_unlink(systemName().c_str()); }

    std::string systemName() const {
        return MoSharedBuffer::systemName(UnicodeString(block), MoPrevInstanceGuard::kBlockIndex).ToUtf8();
    }

    // The child's first line tells the outcome, such as "slot 0". Read it before relying on the
    // slot, since until then the child may not have reached the block.
    std::unique_ptr<MoChild> hold(const std::string& version = kVersion) {
        return std::make_unique<MoChild>(std::vector<std::string>{MO_SHELL_PROBE, "guard", "hold", block, version});
    }
    // A non-empty owner is passed on as a user id, which lets a test make its own block look like
    // someone else's.
    std::string check(const std::string& version = kVersion, const std::string& program = MO_SHELL_PROBE,
                      const std::string& owner = "") {
        std::vector<std::string> args{program, "guard", "check", block, version};
        if (!owner.empty()) args.push_back(owner);
        MoChild child(args);
        return child.readLine();
    }
    std::unique_ptr<MoChild> idle() {
        return std::make_unique<MoChild>(std::vector<std::string>{MO_IDLE_PROBE});
    }

    // The block as it is now; false when there is none.
    bool image(MoSbIdxStartupInfo& out) {
        MoSharedBuffer buffer;
        return buffer.Open(UnicodeString(block), MoPrevInstanceGuard::kBlockIndex, sizeof out) &&
               buffer.Read(&out, sizeof out, 0);
    }
    void write(const MoSbIdxStartupInfo& in) {
        MoSharedBuffer buffer;
        // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
        // as failed but carries on.
        ASSERT_TRUE(buffer.Create(UnicodeString(block), MoPrevInstanceGuard::kBlockIndex, sizeof in, true));
        ASSERT_TRUE(buffer.Write(&in, sizeof in, 0));
    }
    static void occupy(MoSbIdxStartupInfo& image, int slot, pid_t pid, const wchar_t* version) {
        image.apps[slot].active = 1;
        image.apps[slot].pid = pid;
        // wcsncpy fills the rest of the field with zeros after a short text, but adds no
        // terminator to one that takes up the whole field.
        std::wcsncpy(image.apps[slot].version, version, MoSbIdxStartupInfo::kVersionUnits);
    }

    std::string block;
};

// The id of a process that has ended.
pid_t deadPid() {
    // The id is taken while the child object still has it, and returned only after wait, so the
    // process has ended by the time a test plants it.
    MoChild child({"/bin/true"});
    const pid_t pid = child.pid();
    child.wait();
    return pid;
}

}  // namespace

TEST_F(PrevInstanceGuard, InstancesOfOneVersionShareTheBlockAndAQuitFreesTheSlot) {
    EXPECT_EQ(check(), "allowed") << "no block: nobody has run";
    auto first = hold();
    ASSERT_EQ(first->readLine(), "slot 0");
    struct stat st {};
    ASSERT_EQ(stat(("/dev/shm" + systemName()).c_str(), &st), 0);
    // The block is open to its owner alone. The mask drops the file type bits that st_mode also
    // carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    MoSbIdxStartupInfo seen;
    ASSERT_TRUE(image(seen));
    EXPECT_EQ(std::string(seen.tag, 4), "SUIF");
    // 64 slots of 72 bytes make 4608, and the tag and size add 8. In each slot the version takes
    // 64 bytes, 16 units of 4 bytes on Linux.
    EXPECT_EQ(seen.size, 4616u);
    EXPECT_EQ(seen.apps[0].active, 1);
    EXPECT_EQ(seen.apps[0].pid, first->pid());
    EXPECT_EQ(std::wstring(seen.apps[0].version), L"6.5.0");

    auto second = hold();
    EXPECT_EQ(second->readLine(), "slot 1");
    EXPECT_EQ(check("7.0.0"), "refused") << "a live instance of another version";

    first->closeInput();
    // Waiting for this line makes sure that the slot has been cleared before the block is read
    // below.
    EXPECT_EQ(first->readLine(), "released");
    ASSERT_TRUE(image(seen));
    EXPECT_EQ(seen.apps[0].active, 0);
    EXPECT_EQ(seen.apps[0].pid, 0);
    // The remaining instance stays in slot 1; freeing slot 0 moves nothing.
    EXPECT_EQ(seen.apps[1].pid, second->pid());
    second->closeInput();
    EXPECT_EQ(second->readLine(), "released");
    EXPECT_EQ(check("7.0.0"), "allowed") << "everyone has gone";
}

TEST_F(PrevInstanceGuard, SlotsOfEndedProcessesAndOtherProgramsAreSwept) {
    MoSbIdxStartupInfo planted;
    occupy(planted, 3, deadPid(), L"9.9.9");
    occupy(planted, 5, getpid(), L"9.9.9");  // this test program is not "motiloom"
    write(planted);
    // Both planted slots carry another version, so one that still counted as live would give
    // "refused". The image below shows that they were also cleared in the block.
    EXPECT_EQ(check(), "allowed");
    MoSbIdxStartupInfo seen;
    ASSERT_TRUE(image(seen));
    for (int slot : {3, 5}) {
        EXPECT_EQ(seen.apps[slot].active, 0) << slot;
        EXPECT_EQ(seen.apps[slot].pid, 0) << slot;
        EXPECT_EQ(seen.apps[slot].version[0], L'\0') << slot;
    }
}

TEST_F(PrevInstanceGuard, AProgramOfAnotherNameIsRefused) {
    const fs::path folder = fs::temp_directory_path() / block;
    fs::create_directories(folder);
    // The same program under another file name, so the name alone accounts for the refusal.
    fs::copy_file(MO_SHELL_PROBE, folder / "other", fs::copy_options::overwrite_existing);
    EXPECT_EQ(check(kVersion, (folder / "other").string()), "refused");
    fs::remove_all(folder);
}

TEST_F(PrevInstanceGuard, The65thLiveInstanceIsRefused) {
    std::vector<std::unique_ptr<MoChild>> live;
    MoSbIdxStartupInfo full;
    for (int slot = 0; slot < MoSbIdxStartupInfo::kSlotCount; ++slot) {
        // Idle processes do not touch the block; their ids are written into it by hand. They must
        // stay in live, or their slots would count as ended.
        live.push_back(idle());
        occupy(full, slot, live.back()->pid(), L"6.5.0");
    }
    write(full);
    EXPECT_EQ(check(), "refused");
    // Slot 40 still holds the id of the ended process, so the next check can pass only by sweeping
    // it.
    live[40].reset();  // one quits without releasing
    EXPECT_EQ(check(), "allowed");
}

// A version field of 16 units without its zero ends the text at the field:
// it is read no further (the last slot ends the block) and is another version.
TEST_F(PrevInstanceGuard, AnUnterminatedVersionIsReadWithinItsFieldAsAnotherVersion) {
    auto live = idle();
    MoSbIdxStartupInfo planted;
    // A live process with the checker's own version is allowed first, which leaves the version
    // field as the only difference in the second check.
    occupy(planted, 63, live->pid(), L"6.5.0");
    write(planted);
    EXPECT_EQ(check(), "allowed");
    for (wchar_t& unit : planted.apps[63].version) unit = L'6';
    write(planted);
    EXPECT_EQ(check(), "refused");
}

TEST_F(PrevInstanceGuard, AWrongTagOrAShortBlockNeverTakesASlot) {
    MoSbIdxStartupInfo planted;
    // Everything but the tag matches the blocks that other tests plant successfully.
    std::memcpy(planted.tag, "FIUS", 4);
    write(planted);
    EXPECT_EQ(check(), "refused");
    EXPECT_EQ(hold()->readLine(), "refused");

    // Frees the name, so that the short block below is a new one and not the one with the wrong
    // tag.
    shm_unlink(systemName().c_str());
    MoSharedBuffer shortBlock;
    ASSERT_TRUE(shortBlock.Create(UnicodeString(block), MoPrevInstanceGuard::kBlockIndex, 100, true));
    EXPECT_EQ(check(), "allowed") << "a block that cannot be mapped counts as none";
    EXPECT_EQ(hold()->readLine(), "attach-failed") << "but it cannot be made either";
}

// Another user's block is neither read (its ended slot would be swept) nor
// written.
TEST_F(PrevInstanceGuard, ABlockOfAnotherUserIsLeftAlone) {
    MoSbIdxStartupInfo planted;
    occupy(planted, 2, deadPid(), L"6.5.0");
    write(planted);
    // An id one above the tester's own cannot match the real owner of the block.
    EXPECT_EQ(check(kVersion, MO_SHELL_PROBE, std::to_string(getuid() + 1)), "refused");
    MoSbIdxStartupInfo seen;
    ASSERT_TRUE(image(seen));
    EXPECT_EQ(seen.apps[2].active, 1);
    EXPECT_EQ(check(), "allowed") << "its owner sweeps it";
}

TEST_F(PrevInstanceGuard, InstancesStartedTogetherNeverShareASlot) {
    auto first = hold();
    ASSERT_EQ(first->readLine(), "slot 0");
    // The first instance holds slot 0 throughout, while each round starts two more without waiting
    // in between, so that they can compete for the same free slot.
    for (int round = 0; round < 20; ++round) {
        auto a = hold();
        auto b = hold();
        // Both lines are read before either input is closed, so both slots are held at once. Had
        // one been released earlier, the same number could rightly come up twice.
        const std::string slotA = a->readLine(), slotB = b->readLine();
        EXPECT_EQ(slotA.rfind("slot ", 0), 0u) << slotA;
        EXPECT_EQ(slotB.rfind("slot ", 0), 0u) << slotB;
        EXPECT_NE(slotA, slotB) << "round " << round;
        EXPECT_NE(slotA, "slot 0");
        a->closeInput();
        b->closeInput();
        EXPECT_EQ(a->readLine(), "released");
        EXPECT_EQ(b->readLine(), "released");
    }
}

TEST(PrevInstanceGuardNames, EachUserHasABlockOfTheirOwn) {
    EXPECT_NE(MoPrevInstanceGuard::blockName(u"ZuvOD5_SharedMem", 1000),
              MoPrevInstanceGuard::blockName(u"ZuvOD5_SharedMem", 1001));
    EXPECT_NE(MoPrevInstanceGuard::blockName(u"ZuvOD5_SharedMem", 1),
              MoPrevInstanceGuard::blockName(u"ZuvOD5_SharedMem", 11)) << "the index does not run into the id";
    // The closing underscore keeps the id apart from an index appended later. Without it, user 1
    // with index 11 and user 11 with index 1 would both end in u111.
    EXPECT_EQ(MoPrevInstanceGuard::blockName(u"ZuvOD5_SharedMem", 1000), u"ZuvOD5_SharedMem_u1000_");
}
