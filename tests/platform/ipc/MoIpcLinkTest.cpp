// Names, private folders and the calls between processes of one user.
#include "platform/ipc/MoIpcConnection.h"
#include "platform/ipc/MoIpcFolder.h"
#include "platform/ipc/MoIpcName.h"
#include "platform/ipc/MoIpcServer.h"
#include "tests/platform/ipc/IpcTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// lstat looks at a link itself, not at its target. The mask drops the file type and keeps the
// permission bits. A missing path gives 0, which fails a comparison with 0700 or 0600.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::string line(const char* text) { return moIpcEncodeFrame(MoIpcFrameKind::Line, text); }

}  // namespace

TEST(MoIpcFolder, PrivateFoldersAreTheUsersAlone) {
    TempFolder temp;
    std::string nested = temp / "a/b/c";
    ASSERT_TRUE(moIpcMakePrivateFolder(nested));
    // The folders made on the way are checked too, not just the innermost one.
    EXPECT_EQ(modeOf(temp / "a"), 0700u);
    EXPECT_EQ(modeOf(nested), 0700u);

    std::string open = temp / "open";
    ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
    ASSERT_TRUE(moIpcMakePrivateFolder(open));
    EXPECT_EQ(modeOf(open), 0700u) << "an existing folder is narrowed";

    std::string link = temp / "link";
    // The target is the folder accepted just above, so the refusal can only come from the link.
    ASSERT_EQ(::symlink(open.c_str(), link.c_str()), 0);
    EXPECT_FALSE(moIpcMakePrivateFolder(link)) << "a link is not taken for the folder";

    std::string file = temp / "file";
    ::close(::creat(file.c_str(), 0600));
    EXPECT_FALSE(moIpcMakePrivateFolder(file));
}

// The folder is also created by the call, with mode 0700, as the mode checks show.
TEST(MoIpcFolder, LinkFolderLivesInTheRuntimeFolderElseUnderHome) {
    TempFolder temp;
    ::setenv("XDG_RUNTIME_DIR", temp.path().c_str(), 1);
    EXPECT_EQ(moIpcLinkFolder(), temp / "qdlog");
    EXPECT_EQ(modeOf(temp / "qdlog"), 0700u);

    ::setenv("XDG_RUNTIME_DIR", "relative/run", 1);
    ::setenv("HOME", temp.path().c_str(), 1);
    // A relative XDG_RUNTIME_DIR is passed over, and .cache below HOME is made on demand.
    EXPECT_EQ(moIpcLinkFolder(), temp / ".cache/qdlog");
    EXPECT_EQ(modeOf(temp / ".cache/qdlog"), 0700u);
}

TEST(MoIpcName, NamesMapToShortStablePaths) {
    EXPECT_EQ(moIpcNameStem("Motiloom 6"), moIpcNameStem("Motiloom 6"));
    EXPECT_NE(moIpcNameStem("Motiloom 6"), moIpcNameStem("Motiloom 6_client"));
    // The stem has 16 characters however long the name is, which keeps socket paths within the
    // small fixed size of sun_path.
    EXPECT_EQ(moIpcNameStem(std::string(500, 'x')).size(), 16u);
    EXPECT_EQ(moIpcNamePath("/f", "a b", ".sock"), "/f/" + moIpcNameStem("a b") + ".sock");
}

TEST(MoIpcName, OneHolderAtATimeAndLookingTakesNothing) {
    TempFolder temp;
    EXPECT_FALSE(moIpcIsRegistered(temp.path(), "app"));
    auto held = MoIpcRegistration::acquire(temp.path(), "app");
    ASSERT_TRUE(held);
    EXPECT_TRUE(moIpcIsRegistered(temp.path(), "app"));
    // The lock must also conflict inside one process. Plain fcntl record locks would not do, since
    // a process never conflicts with its own.
    EXPECT_FALSE(MoIpcRegistration::acquire(temp.path(), "app")) << "a second holder, even in this process";
    EXPECT_FALSE(moIpcIsRegistered(temp.path(), "app_client"));
    held.reset();
    EXPECT_FALSE(moIpcIsRegistered(temp.path(), "app"));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(moIpcIsRegistered(temp.path(), "app"));
    // If one of the looks above had kept the lock, this would fail. The registration is a
    // temporary and is released at the end of the statement.
    EXPECT_TRUE(MoIpcRegistration::acquire(temp.path(), "app")) << "looking did not take the name";
    // The lock file outlives its registration: a missing file would give mode 0 here.
    EXPECT_EQ(modeOf(moIpcNamePath(temp.path(), "app", ".lock")), 0600u);
    EXPECT_FALSE(MoIpcRegistration::acquire("", "app"));
}

TEST(MoIpcName, NameOfAKilledProcessReadsFree) {
    TempFolder temp;
    std::unique_ptr<MoIpcRegistration> held;
    bool holds = false;
    // The child fills its own copy of held after the fork. The copy in the test process stays
    // null, so the child alone holds the name.
    pid_t child = forkAndHold([&] { return (held = MoIpcRegistration::acquire(temp.path(), "app_client")) != nullptr; },
                              holds);
    // Must stop the test on -1, because kill with the id -1 would signal every process this user
    // may signal.
    ASSERT_GT(child, 0);
    EXPECT_TRUE(holds);
    EXPECT_TRUE(moIpcIsRegistered(temp.path(), "app_client"));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // waitpid has returned by now, so the child has ended and the system has closed its files.
    // Looking straight after kill could still find the name held.
    EXPECT_FALSE(moIpcIsRegistered(temp.path(), "app_client"));
}

TEST(MoIpcLink, FramesReachTheServiceInOrder) {
    TempFolder temp;
    FakeService service(testLink(temp.path()), "app");
    ASSERT_TRUE(service.registered());
    EXPECT_EQ(modeOf(moIpcNamePath(temp.path(), "app", ".sock")), 0600u);
    auto caller = MoIpcConnection::connect(testLink(temp.path()), "app");
    ASSERT_TRUE(caller);
    // A point in time, not a duration: both sends below share the same second.
    auto deadline = MoIpcConnection::Deadline::clock::now() + 1s;
    // Two frames in one send must still arrive as two, so two sends make three frames.
    EXPECT_TRUE(caller->send(line("one") + line("two"), deadline));
    EXPECT_TRUE(caller->send(line("three"), deadline));
    ASSERT_TRUE(service.waitForFrames(3));
    EXPECT_EQ(payloadsOf(service.frames(), MoIpcFrameKind::Line), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(MoIpcServer::open(testLink(temp.path()), "app")) << "the name is taken";
}

TEST(MoIpcLink, AbsentServicesAreNotReached) {
    TempFolder temp;
    EXPECT_FALSE(MoIpcConnection::connect(testLink(temp.path()), "app")) << "no socket";
    EXPECT_FALSE(MoIpcConnection::connect(testLink(""), "app")) << "no link folder";

    // A socket file left behind by a service that crashed.
    std::string path = moIpcNamePath(temp.path(), "app", ".sock");
    // bind creates the socket file and close leaves it in place. The result is a path that exists
    // with nobody listening, as after a crash.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    EXPECT_FALSE(MoIpcConnection::connect(testLink(temp.path()), "app"));
    // Registration does not follow from the socket file: the file is there, yet the name reads
    // free.
    EXPECT_FALSE(moIpcIsRegistered(temp.path(), "app"));

    FakeService service(testLink(temp.path()), "app");
    EXPECT_TRUE(service.registered()) << "the stale socket is replaced";
    EXPECT_TRUE(MoIpcConnection::connect(testLink(temp.path()), "app"));
}

TEST(MoIpcLink, PeersOfAnotherUserGetNothing) {
    TempFolder temp;
    MoIpcLink foreign = testLink(temp.path());
    // The user expected at the other end. A number other than our own plays the foreign user, so
    // no second account is needed.
    foreign.peerUid = ::getuid() + 1;
    {
        // Lives in its own block so that the name is free again when the second service opens it.
        FakeService service(testLink(temp.path()), "app");
        EXPECT_FALSE(MoIpcConnection::connect(foreign, "app")) << "the caller checks the service's user";
    }
    FakeService service(foreign, "app");
    auto caller = MoIpcConnection::connect(testLink(temp.path()), "app");
    // Connecting works because this caller expects our own user, which is right. The refusal is
    // left to the service.
    ASSERT_TRUE(caller);
    // The result is not checked: the service may drop the connection before or after the bytes are
    // handed over.
    caller->send(line("secret"), MoIpcConnection::Deadline::clock::now() + 1s);
    // A passing run waits the full 200 ms, since it has to see that nothing comes.
    EXPECT_FALSE(service.waitForFrames(1, 200ms)) << "the service checks its caller's user";
}

TEST(MoIpcLink, BrokenCallersAreDroppedAndOthersServed) {
    TempFolder temp;
    FakeService service(testLink(temp.path()), "app");
    auto deadline = MoIpcConnection::Deadline::clock::now() + 1s;
    {
        auto oversized = MoIpcConnection::connect(testLink(temp.path()), "app");
        ASSERT_TRUE(oversized);
        std::string big = moIpcEncodeFrame(MoIpcFrameKind::Line, std::string(kMoIpcMaxPayload + 1, 'x'));
        // The first 4096 bytes hold the header with its length of one byte over the limit, which
        // is enough to break the stream.
        oversized->send(big.substr(0, 4096), deadline);
        // A valid frame on the same connection, which must not be picked up after the break.
        oversized->send(line("after the oversized frame"), deadline);
    }
    {
        auto cut = MoIpcConnection::connect(testLink(temp.path()), "app");
        ASSERT_TRUE(cut);
        std::string frame = line("cut off");
        // Two payload bytes are missing when the block ends and the connection closes, so the
        // frame never becomes whole and must not be recorded.
        cut->send(frame.substr(0, frame.size() - 2), deadline);
    }
    auto good = MoIpcConnection::connect(testLink(temp.path()), "app");
    ASSERT_TRUE(good);
    good->send(line("good"), deadline);
    ASSERT_TRUE(service.waitForFrames(1));
    EXPECT_TRUE(waitUntil([&] { return service.frames().size() == 1; }, 100ms));
    EXPECT_EQ(payloadsOf(service.frames(), MoIpcFrameKind::Line), std::vector<std::string>{"good"});
}

TEST(MoIpcLink, SendingGivesUpAtTheDeadline) {
    TempFolder temp;
    FakeService service(testLink(temp.path()), "app");
    // With the service not reading, sent data stays in the system's buffers until they are full
    // and the sender has to wait.
    service.setReading(false);
    auto caller = MoIpcConnection::connect(testLink(temp.path()), "app");
    ASSERT_TRUE(caller);
    std::string frame = moIpcEncodeFrame(MoIpcFrameKind::Line, std::string(kMoIpcMaxPayload, 'x'));
    auto start = std::chrono::steady_clock::now();
    bool all = true;
    // The frames add up to a little over 16 MiB, meant to be more than the buffers take. Every
    // send gets the same end time, so the loop as a whole is bounded by 200 ms, and it stops at
    // the first failure.
    for (int i = 0; i < 16 && all; ++i) all = caller->send(frame, start + 200ms);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(all);
    // The lower bound shows that the send waited for room and did not fail at once; 10 ms are left
    // for timer slack. The upper bound shows that it did not hang.
    EXPECT_GE(took, 190ms);
    EXPECT_LT(took, 1s);
}
