/*
 * Checks the clipboard both inside one process and between processes that share a block of POSIX
 * shared memory. Streams written out by hand as 32-bit integers are compared with what the
 * clipboard encodes, or fed to its decoder, good and corrupt. TestPartItem supplies an item kind
 * whose parts link to each other, so that rewiring after a decode can be seen. The fixture gives a
 * test its own block name and can read the block's raw bytes, while OtherEditor forks a second
 * process that copies and pastes through the same block.
 */
#include "app/foundation/MoClipboard.h"

#include "app/foundation/MoModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A part-and-animation item as the model will have one: a part that may
// link to another copied part, so it has one reference and gives the
// paste its context.
struct TestPart {
    int id = 0;
    // Not owned: the linked part belongs to its own item. After a decode it is null until
    // ResetReference finds the part that linkToken stands for.
    TestPart* link = nullptr;
    std::uint32_t linkToken = 0;
};

// Keeps the low 32 bits of the address. A token is compared with other tokens and never turned
// back into a pointer; a null pointer gives 0, which stands for no link.
std::uint32_t tokenOf(const void* object) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(object)); }

class TestPartItem final : public MoClipboardObject {
public:
    // The item owns the part and deletes it. An item made without one is the empty shell that
    // DecodeData fills.
    explicit TestPartItem(TestPart* p = nullptr) : part(p) { classId = MoClassId::partAndAnime; }
    ~TestPartItem() override { delete part; }
    std::int32_t GetSize() override { return part ? 8 : 0; }
    // Writes the 8 bytes that GetSize announces and reads through part, so it may be called only
    // when GetSize is not 0. The copy through memcpy puts no alignment demand on the output.
    std::int32_t EncodeData(std::uint8_t* out) override {
        std::int32_t words[2] = {part->id, static_cast<std::int32_t>(tokenOf(part->link))};
        std::memcpy(out, words, 8);
        return 8;
    }
    std::int32_t DecodeData(const std::uint8_t* in, std::int32_t size) override {
        if (size < 8) return -1;
        std::int32_t words[2];
        std::memcpy(words, in, 8);
        // The link can't be set yet, since its target may be a later item in the stream. Only the
        // token is kept, for ResetReference.
        part = new TestPart{words[0], nullptr, static_cast<std::uint32_t>(words[1])};
        return 8;
    }
    std::int32_t GetReferenceCount() override { return part ? 1 : 0; }
    std::int32_t EncodeReference(MoClipboardReference* r) override {
        if (!part) return 0;
        // The encoding side names the part by its old address; DecodeReference later puts the new
        // part into the table, and the pair lets ResetReference translate one into the other.
        r[0].sourceToken = tokenOf(part);
        return 1;
    }
    std::int32_t DecodeReference(MoClipboardReference* r) override {
        if (!part) return 0;
        r[0].decodedObject = part;
        return 1;
    }
    // Needs the table filled in for all items first, as a link may point forward: with parts 1 and
    // 2 copied in that order, part 1 finds its target in the second entry. A token with no match
    // leaves the link null.
    void ResetReference(MoClipboardReference* table, std::int32_t count) override {
        if (!part || !part->linkToken) return;
        for (std::int32_t i = 0; i < count; ++i)
            if (table[i].sourceToken == part->linkToken) {
                part->link = static_cast<TestPart*>(table[i].decodedObject);
                return;
            }
    }
    TestPart* part;
};

std::vector<std::int32_t> weightsOf(const MoClipboardObject* item) {
    auto* list = dynamic_cast<const MoBoneWeightList*>(item);
    // An item of another kind gives -999 instead of a null dereference, so the comparison fails
    // with a readable value.
    return list ? list->weights : std::vector<std::int32_t>{-999};
}

// Appends the low byte first, so 22 becomes 16 00 00 00 in hex. The cast to unsigned comes before
// the shift so that -1 gives four FF bytes.
void appendInts(std::vector<std::uint8_t>& out, std::initializer_list<std::int32_t> values) {
    for (std::int32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

std::vector<std::uint8_t> stream(std::initializer_list<std::int32_t> values) {
    std::vector<std::uint8_t> out;
    appendInts(out, values);
    return out;
}

class MoClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The pid and the test name keep runs at the same time, and tests after one another, out
        // of each other's block. It has to be set before the test first touches the clipboard.
        MoClipboard::sharedBlockName = UnicodeString("MoClipTest_" + std::to_string(getpid()) + "_" + info->name());
        MoRegisterClipboardKind(MoClassId::partAndAnime, [] { return static_cast<MoClipboardObject*>(new TestPartItem()); },
                                [](MoClipboardObject* item) -> void* { return static_cast<TestPartItem*>(item)->part; });
    }
    void TearDown() override {
        MoClipboard::destroy();
        // A shared memory name outlives the processes that used it until it is unlinked, so the
        // block would otherwise stay on the system after the tests.
        shm_unlink(MoSharedBuffer::systemName(MoClipboard::sharedBlockName, MoClipboard::kSharedBlockIndex).ToUtf8().c_str());
    }
    MoClipboard& clip() { return MoClipboard::instance(); }

    // The block as raw bytes (empty when there is none).
    std::vector<std::uint8_t> block() {
        std::string name = MoSharedBuffer::systemName(MoClipboard::sharedBlockName, MoClipboard::kSharedBlockIndex).ToUtf8();
        int fd = shm_open(name.c_str(), O_RDONLY, 0);
        if (fd < 0) return {};
        // Seeking to the end gives the size of the block. A short read empties the result, so a
        // partial block is never compared.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)));
        if (!bytes.empty() && pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) bytes.clear();
        close(fd);
        return bytes;
    }
};

}  // namespace

TEST_F(MoClipboardTest, StreamAndBlockLayout) {
    clip().copy(std::vector<MoBoneWeightList*>{new MoBoneWeightList({7, -1, 9}), new MoBoneWeightList()});
    // Two items and no references in all; then kind 22, 16 data bytes holding the count 3 and 7,
    // -1, 9, and 0 references; then kind 22 again with 4 data bytes holding the count 0, and 0
    // references. That makes 13 integers, or 52 bytes.
    std::vector<std::uint8_t> want = stream({2, 0, 22, 16, 3, 7, -1, 9, 0, 22, 4, 0, 0});
    ASSERT_EQ(want.size(), 52u);
    std::vector<std::uint8_t> encoded;
    ASSERT_TRUE(clip().Encode(encoded));
    EXPECT_EQ(encoded, want);

    std::vector<std::uint8_t> bytes = block();
    // A header of 20 bytes and the payload of 52.
    ASSERT_EQ(bytes.size(), 72u);
    std::vector<std::uint8_t> header(bytes.begin(), bytes.begin() + 20);
    std::vector<std::uint8_t> wantHeader{'C', 'L', 'B', 'D', 20, 0, 0, 0, 1, 0, 0, 0};
    // The pid of the copying process lies at offset 12 and the payload size at offset 16. The
    // corrupt-block test below overwrites that size in place.
    appendInts(wantHeader, {MoModule::GetPid(), 52});
    EXPECT_EQ(header, wantHeader);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), bytes.begin() + 20));

    // The copying editor keeps its own items: nothing is decoded.
    const MoClipboardObject* first = clip().get().front();
    EXPECT_EQ(clip().get().front(), first);
    EXPECT_EQ(clip().type(), 22);
}

TEST_F(MoClipboardTest, NothingToCopyLeavesTheBlock) {
    clip().copy(std::vector<MoBoneWeightList*>{new MoBoneWeightList({1})});
    std::vector<std::uint8_t> before = block();
    clip().copy(std::vector<MoClipboardObject*>{new TestPartItem()});  // no data: not published
    // The local clipboard did take the new item, as its type shows, although the shared block
    // still holds the bytes of the earlier copy.
    EXPECT_EQ(clip().type(), 10);
    EXPECT_EQ(block(), before);
    clip().copy(std::vector<MoClipboardObject*>{});
    EXPECT_TRUE(clip().isEmpty());
    EXPECT_EQ(clip().type(), -1);
    EXPECT_EQ(block(), before);
}

TEST_F(MoClipboardTest, ReferencesAreRewiredAndGiveTheContext) {
    auto* b = new TestPart{2};
    auto* a = new TestPart{1, b};
    int context = 0;
    clip().copy(std::vector<MoClipboardObject*>{new TestPartItem(a), new TestPartItem(b)}, &context);
    EXPECT_EQ(clip().contextObject, &context);
    std::vector<std::uint8_t> encoded;
    ASSERT_TRUE(clip().Encode(encoded));
    // 8 bytes for the item count and the reference total, then for each of the two items 12 for
    // kind, data size and reference count, 8 of data and 4 for one token: 56 in all.
    EXPECT_EQ(encoded.size(), 8u + 2 * (12 + 8 + 4));

    ASSERT_TRUE(clip().Decode(encoded.data(), encoded.size()));
    ASSERT_EQ(clip().get().size(), 2u);
    TestPart* newA = static_cast<TestPartItem*>(clip().get()[0])->part;
    TestPart* newB = static_cast<TestPartItem*>(clip().get()[1])->part;
    EXPECT_EQ(newA->id, 1);
    EXPECT_EQ(newA->link, newB) << "the link follows the decoded part";
    EXPECT_EQ(newB->link, nullptr);
    // The context moves from the address given to copy to the first item's new part.
    EXPECT_EQ(clip().contextObject, newA);
    clip().clear();
    EXPECT_EQ(clip().contextObject, nullptr);
}

TEST_F(MoClipboardTest, UnknownKindsAreSkipped) {
    // The unknown kind 99 has 8 data bytes (5 and 6) and one reference, 1234. The decoder must
    // step over both to find the second item, and the skipped reference still counts towards the
    // total of 1.
    std::vector<std::uint8_t> s = stream({2, 1, 99, 8, 5, 6, 1, 1234, 22, 8, 1, 42, 0});
    ASSERT_TRUE(clip().Decode(s.data(), s.size()));
    ASSERT_EQ(clip().get().size(), 1u);
    EXPECT_EQ(weightsOf(clip().get()[0]), std::vector<std::int32_t>{42});

    clip().copy(std::vector<MoBoneWeightList*>{new MoBoneWeightList({1})});
    std::vector<std::uint8_t> only = stream({1, 0, 99, 0, 0});
    // A stream of nothing but unknown kinds is valid: it succeeds and replaces the earlier item
    // with an empty list, unlike a corrupt stream, which leaves the items alone.
    ASSERT_TRUE(clip().Decode(only.data(), only.size()));
    EXPECT_TRUE(clip().get().empty());
}

TEST_F(MoClipboardTest, CorruptStreamsAreRejectedWhole) {
    clip().copy(std::vector<MoBoneWeightList*>{new MoBoneWeightList({5})});
    const MoClipboardObject* kept = clip().get().front();
    struct Case { const char* what; std::vector<std::uint8_t> bytes; };
    // The rows are variations on the good stream 1, 0, 22, 4, 0, 0: item count, reference total,
    // kind, data size, weight count, reference count. For example, the weights row claims 1000
    // weights inside 4 bytes of data.
    const Case cases[] = {
        {"no items", stream({0, 0})},
        {"negative item count", stream({-1, 0})},
        {"more items than bytes", stream({0x7fffffff, 0, 22, 4, 0, 0})},
        {"negative reference total", stream({1, -5, 22, 4, 0, 0})},
        {"huge reference total", stream({1, 0x40000000, 22, 4, 0, 0})},
        {"data size beyond the end", stream({1, 0, 22, 4000, 0, 0})},
        {"negative data size", stream({1, 0, 22, -4, 0, 0})},
        {"weights beyond their data", stream({1, 0, 22, 4, 1000, 0})},
        {"references beyond the total", stream({1, 0, 99, 0, 2, 1, 2})},
        {"reference total not used up", stream({1, 1, 22, 4, 0, 0, 0})},
        {"item with fewer references than the stream", stream({1, 1, 22, 4, 0, 1, 77})},
        {"trailing bytes", stream({1, 0, 22, 4, 0, 0, 0})},
        {"second item cut short", stream({2, 0, 22, 4, 0, 0, 22})},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(clip().Decode(c.bytes.data(), c.bytes.size())) << c.what;
        ASSERT_EQ(clip().get().size(), 1u) << c.what;
        // Comparing the pointer, not the weights, shows that the very same object is still there:
        // a refused stream must not clear or rebuild the list.
        EXPECT_EQ(clip().get().front(), kept) << c.what;
    }
    // Every cut of a good stream is refused.
    auto* b = new TestPart{2};
    MoClipboard& other = clip();
    std::vector<std::uint8_t> good;
    // Linked parts and a weight list together make 84 bytes, so the cuts from 0 to 83 fall within
    // counts, data and tokens alike.
    other.copy(std::vector<MoClipboardObject*>{new TestPartItem(new TestPart{1, b}), new TestPartItem(b),
                                               new MoBoneWeightList({1, 2, 3})});
    ASSERT_TRUE(other.Encode(good));
    for (std::size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(other.Decode(good.data(), n)) << n;
    EXPECT_TRUE(other.Decode(good.data(), good.size()));
}

namespace {

// A second editor: a child process that copies when told and stays alive
// until told to go.
class OtherEditor {
public:
    // Returns only once the child has copied: the parent blocks on a byte that the child sends
    // after its copy. Without that wait the tests would race with the child.
    explicit OtherEditor(std::vector<std::int32_t> weights) {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            // The child must drop its own copy of the writing end. While it held one, its read
            // below would never see the end of the pipe, and exit() would wait forever.
            close(toChild[1]);
            close(toParent[0]);
            MoClipboard& clip = MoClipboard::instance();
            // The fork duplicated the parent's clipboard, items included; this starts the second
            // editor empty.
            clip.clear();
            clip.copy(std::vector<MoBoneWeightList*>{new MoBoneWeightList(weights)});
            char c = 'c';
            if (write(toParent[1], &c, 1) != 1) _exit(2);
            // Told to paste: reports what it finds, then waits for the end.
            while (read(toChild[0], &c, 1) == 1 && c == 'p') {
                // Sends the first weight, or -1 when the clipboard is empty.
                std::int32_t first = clip.isEmpty() ? -1 : weightsOf(clip.get().front()).front();
                if (write(toParent[1], &first, 4) != 4) _exit(3);
            }
            // Leaves without running the test program's exit handlers or the remaining tests in
            // the forked copy.
            _exit(0);
        }
        close(toChild[0]);
        close(toParent[1]);
        out_ = toChild[1];
        in_ = toParent[0];
        char c;
        if (read(in_, &c, 1) != 1) std::abort();
    }
    std::int32_t paste() {
        char c = 'p';
        std::int32_t first = -2;
        // A broken pipe gives -2, distinct from the -1 the child reports for an empty clipboard.
        if (write(out_, &c, 1) != 1 || read(in_, &first, 4) != 4) return -2;
        return first;
    }
    // Closing the pipe ends the child's read loop, and waiting for the child makes its pid
    // disappear, which the test of a stale copy depends on.
    void exit() {
        close(out_);
        close(in_);
        int status;
        waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_;
    int out_, in_;
};

}  // namespace

TEST_F(MoClipboardTest, TwoEditorsShareTheLastCopy) {
    clip().copy(std::vector<MoBoneWeightList*>{new MoBoneWeightList({1})});
    // The child copies after the parent did, so its weights are the latest in the block and the
    // parent's next get() has to decode them.
    OtherEditor other({20, 21});
    ASSERT_EQ(clip().get().size(), 1u);
    EXPECT_EQ(weightsOf(clip().get().front()), (std::vector<std::int32_t>{20, 21}));
    clip().copy(std::vector<MoBoneWeightList*>{new MoBoneWeightList({30})});
    EXPECT_EQ(other.paste(), 30);
    other.exit();
}

TEST_F(MoClipboardTest, CopyOfAnEditorThatExitedIsStale) {
    clip().copy(std::vector<MoBoneWeightList*>{new MoBoneWeightList({1})});
    OtherEditor other({20});
    other.exit();
    // get() has to run before the block is read: it is the call that finds the owner gone, keeps
    // the local item and clears the byte at offset 8, which a new copy sets to 1.
    EXPECT_EQ(weightsOf(clip().get().front()), std::vector<std::int32_t>{1});
    EXPECT_EQ(block()[8], 0) << "marked stale";
}

TEST_F(MoClipboardTest, CorruptBlockOfALiveEditorDecodesToNothing) {
    clip().copy(std::vector<MoBoneWeightList*>{new MoBoneWeightList({1})});
    const MoClipboardObject* kept = clip().get().front();
    // The other editor must stay alive until the end. Once it exited, its copy would be passed
    // over as stale and the corrupt bytes would not be put to the test.
    OtherEditor other({20});
    std::string name = MoSharedBuffer::systemName(MoClipboard::sharedBlockName, MoClipboard::kSharedBlockIndex).ToUtf8();
    int fd = shm_open(name.c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    std::uint8_t payloadSize[4];
    ASSERT_EQ(pread(fd, payloadSize, 4, 16), 4);
    // A payload size beyond the block, then a payload of garbage.
    std::uint8_t tooLong[4] = {0xF0, 0xFF, 0xFF, 0x0F};
    // Read low byte first, the size becomes 0x0FFFFFF0, far more than the block holds.
    ASSERT_EQ(pwrite(fd, tooLong, 4, 16), 4);
    EXPECT_EQ(clip().get().front(), kept);
    // The true size goes back first, so that the second round fails on the payload and not on the
    // header.
    ASSERT_EQ(pwrite(fd, payloadSize, 4, 16), 4);
    std::uint8_t garbage[4] = {0xFF, 0xFF, 0xFF, 0x7F};
    // Offset 24 is 4 bytes past the 20-byte header: the reference total of the stream, which
    // becomes 0x7FFFFFFF.
    ASSERT_EQ(pwrite(fd, garbage, 4, 24), 4);
    EXPECT_EQ(clip().get().front(), kept);
    close(fd);
    other.exit();
}

TEST(MoClipboardBlockName, EachUserHasABlockOfItsOwn) {
    EXPECT_EQ(MoClipboardBlockNameFor(::getuid()), MoClipboardBlockNameFor(::getuid()));
    EXPECT_NE(MoClipboardBlockNameFor(1000), MoClipboardBlockNameFor(1001));
    // The pairs 0 and 10, and 1 and 11, end in the same digit, so a name that kept just the last
    // digit of the user id would be caught.
    EXPECT_NE(MoClipboardBlockNameFor(0), MoClipboardBlockNameFor(10));
    EXPECT_NE(MoClipboardBlockNameFor(1), MoClipboardBlockNameFor(11));
}
