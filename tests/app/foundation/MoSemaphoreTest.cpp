#include "app/foundation/MoSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

TEST(MoSemaphore, ClampsAndNests) {
    {
        MoSemaphore outer(0, 10);
        EXPECT_FALSE(outer.HasError());
        EXPECT_EQ(MoSemaphore::retryCount(), 1);
        EXPECT_EQ(MoSemaphore::timeoutMS(), 50);
        {
            MoSemaphore inner(500, 60000);   // nested: arguments not looked at
            EXPECT_EQ(MoSemaphore::retryCount(), 1);
            EXPECT_EQ(MoSemaphore::timeoutMS(), 50);
            {
                MoSemaphore third(10, 500);
                EXPECT_EQ(MoSemaphore::depth(), 3);
                EXPECT_TRUE(MoSemaphore::isLocked());
            }
            EXPECT_EQ(MoSemaphore::depth(), 2);
        }
        EXPECT_EQ(MoSemaphore::depth(), 1);
        EXPECT_TRUE(MoSemaphore::isLocked());
    }
    EXPECT_EQ(MoSemaphore::depth(), 0);
    EXPECT_FALSE(MoSemaphore::isLocked());
    MoSemaphore high(500, 60000);
    EXPECT_EQ(MoSemaphore::retryCount(), 100);
    EXPECT_EQ(MoSemaphore::timeoutMS(), 5000);
}

TEST(MoSemaphore, ExcludesOtherThreads) {
    // Unguarded read-modify-write would lose increments between threads.
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                MoSemaphore guard(10, 500);
                ASSERT_FALSE(guard.HasError());
                MoSemaphore nested(10, 500);
                long v = counter;
                if (i % 256 == 0) std::this_thread::yield();
                counter = v + 1;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 8 * 2000);
    EXPECT_EQ(MoSemaphore::depth(), 0);
}

TEST(MoSemaphore, TimesOutWhileAnotherThreadHolds) {
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        MoSemaphore guard(10, 500);
        held = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!held) std::this_thread::yield();
    {
        MoSemaphore waiting(1, 50);
        EXPECT_TRUE(waiting.HasError());
        EXPECT_TRUE(MoSemaphore::lastAcquisitionFailed());
        EXPECT_EQ(MoSemaphore::depth(), 1);   // the holder's, untouched
    }
    release = true;
    holder.join();
    MoSemaphore after(1, 50);
    EXPECT_FALSE(after.HasError());
    EXPECT_FALSE(MoSemaphore::lastAcquisitionFailed());
}

namespace {

// A block name of its own per test process, removed at the end.
class SharedBufferTest : public ::testing::Test {
protected:
    UnicodeString name = UnicodeString("MoTest" + std::to_string(::getpid()));
    std::vector<std::string> created;
    std::string sys(int index) {
        std::string s = MoSharedBuffer::systemName(name, index).ToUtf8();
        created.push_back(s);
        return s;
    }
    void TearDown() override {
        for (const auto& s : created) ::shm_unlink(s.c_str());
    }
};

}  // namespace

TEST_F(SharedBufferTest, NamesAndLifecycle) {
    EXPECT_EQ(MoSharedBuffer::systemName(u"ZuvOD5_SharedMem", 100), UnicodeString(u"/ZuvOD5_SharedMem100"));
    EXPECT_EQ(MoSharedBuffer::systemName(u"ZuvOD5_SharedMem", 0), UnicodeString(u"/ZuvOD5_SharedMem"));
    sys(100);
    MoSharedBuffer a;
    EXPECT_TRUE(a.Close());                          // closing a closed handle
    EXPECT_FALSE(a.Open(name, 100, 120));            // no such block
    ASSERT_TRUE(a.Create(name, 100, 120, true));
    EXPECT_EQ(a.size(), 120u);
    EXPECT_FALSE(a.Create(name, 100, 16, true));     // already open: keeps the mapping
    EXPECT_FALSE(a.Open(name, 100, 16));
    EXPECT_EQ(a.size(), 120u);
    MoSharedBuffer b;
    EXPECT_FALSE(b.Create(name, 100, 120, false));   // exclusive create of an existing name
    ASSERT_TRUE(b.Open(name, 100, 120));
    EXPECT_EQ(b.ownerId(), static_cast<std::int64_t>(::getuid()));
    EXPECT_TRUE(a.Close());
    EXPECT_FALSE(a.isOpen());
    EXPECT_EQ(a.ownerId(), -1);
}

TEST_F(SharedBufferTest, ReadWriteBounds) {
    sys(1);
    MoSharedBuffer buf;
    char byte = 0;
    EXPECT_FALSE(buf.Read(&byte, 0, 0));             // closed: even length 0 fails
    ASSERT_TRUE(buf.Create(name, 1, 16, true));
    const char data[17] = "0123456789abcdef";
    EXPECT_TRUE(buf.Write(data, 0, 16));             // length 0 succeeds
    EXPECT_TRUE(buf.Write(data, 16, 0));             // offset + length == size
    EXPECT_FALSE(buf.Write(data, 1, 16));            // one byte more
    EXPECT_FALSE(buf.Write(data, 2, -1));
    EXPECT_FALSE(buf.Write(data, 0xFFFFFFFFu, 2));   // no overflow of offset + length
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(buf.Read(out, 4, 13));
    EXPECT_EQ(std::string(out, 4), "xxxx");          // a failed read leaves the destination
    ASSERT_TRUE(buf.Read(out, 4, 12));
    EXPECT_EQ(std::string(out, 4), "cdef");
}

TEST_F(SharedBufferTest, OpenRefusesShortBlock) {
    sys(2);
    MoSharedBuffer small;
    ASSERT_TRUE(small.Create(name, 2, 8, true));
    MoSharedBuffer big;
    EXPECT_FALSE(big.Open(name, 2, 4096));           // would fault past the object's end
    EXPECT_FALSE(big.isOpen());
    EXPECT_TRUE(big.Open(name, 2, 8));
}

TEST_F(SharedBufferTest, RecreateLeavesOldMappingsAlone) {
    sys(3);
    MoSharedBuffer first, second, fresh;
    ASSERT_TRUE(first.Create(name, 3, 4, true));
    ASSERT_TRUE(first.Write("old!", 4, 0));
    ASSERT_TRUE(second.Create(name, 3, 4, true));
    ASSERT_TRUE(second.Write("new!", 4, 0));
    char seen[4];
    ASSERT_TRUE(first.Read(seen, 4, 0));
    EXPECT_EQ(std::string(seen, 4), "old!");
    ASSERT_TRUE(fresh.Open(name, 3, 4));
    ASSERT_TRUE(fresh.Read(seen, 4, 0));
    EXPECT_EQ(std::string(seen, 4), "new!");
}

TEST_F(SharedBufferTest, TwoProcessesShareOneBlock) {
    sys(4);
    MoSharedBuffer parent;
    ASSERT_TRUE(parent.Create(name, 4, 64, true));
    ASSERT_TRUE(parent.Write("ping", 4, 0));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        MoSharedBuffer mine;
        char got[4];
        bool ok = mine.Open(name, 4, 64) && mine.Read(got, 4, 0) && std::memcmp(got, "ping", 4) == 0 &&
                  mine.Write("pong", 4, 32);
        ::_exit(ok ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    char reply[4];
    ASSERT_TRUE(parent.Read(reply, 4, 32));
    EXPECT_EQ(std::string(reply, 4), "pong");
}
