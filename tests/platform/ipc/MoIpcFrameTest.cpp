// Frames and texts of the local link.
#include "platform/ipc/MoIpcFrame.h"
#include "platform/ipc/MoUtf8.h"

#include <gtest/gtest.h>

namespace {

// Builds only the five bytes before a payload, so a test can announce a length without supplying
// the data. The length goes out highest byte first: 258 becomes 00 00 01 02.
std::string header(std::uint8_t kind, std::uint32_t length) {
    std::string bytes(1, char(kind));
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char((length >> shift) & 0xFF));
    return bytes;
}

}  // namespace

TEST(MoIpcFrame, EncodesKindBigEndianLengthAndPayload) {
    // The literal is split before "ab" because a and b are hex digits and would be taken into the
    // \x02 escape. The explicit size, 1 + 4 + 2 = 7, is needed because the zero bytes would
    // otherwise end the string.
    EXPECT_EQ(moIpcEncodeFrame(MoIpcFrameKind::Line, "ab"), std::string("\x01\x00\x00\x00\x02" "ab", 7));
    EXPECT_EQ(moIpcEncodeFrame(MoIpcFrameKind::SendingState, std::string(1, '\0')),
              std::string("\x02\x00\x00\x00\x01\x00", 6));
}

TEST(MoIpcFrame, ReaderCutsStreamsIntoWholeFrames) {
    std::string one = moIpcEncodeFrame(MoIpcFrameKind::Line, "first");
    std::string two = moIpcEncodeFrame(MoIpcFrameKind::SendingState, "\1");
    std::string biggest = moIpcEncodeFrame(MoIpcFrameKind::Line, std::string(kMoIpcMaxPayload, 'x'));
    // Each chunk is one call of feed. intact tells whether every call succeeded, partial whether
    // the reader still holds an unfinished frame at the end. Half a frame is 7 of the 10 bytes of
    // "first": the header and two letters.
    struct Case {
        const char* what;
        std::vector<std::string> chunks;
        std::vector<std::string> payloads;
        bool intact;
        bool partial;
    } cases[] = {
        {"one frame", {one}, {"first"}, true, false},
        {"two frames in one read", {one + two}, {"first", "\1"}, true, false},
        {"a frame byte by byte", [&] {
             // Ten chunks of one byte, so the reader must also put the length together across
             // calls.
             std::vector<std::string> bytes;
             for (char c : one) bytes.push_back(std::string(1, c));
             return bytes;
         }(), {"first"}, true, false},
        {"an empty payload", {header(1, 0)}, {""}, true, false},
        {"half a frame waits", {one.substr(0, 7)}, {}, true, true},
        {"a payload of exactly 1 MiB", {biggest}, {std::string(kMoIpcMaxPayload, 'x')}, true, false},
        {"a length over 1 MiB breaks the stream", {header(1, kMoIpcMaxPayload + 1)}, {}, false, false},
        {"nothing is read after a break", {one + header(1, 0xFFFFFFFF), one}, {"first"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoIpcFrameReader reader;
        std::vector<MoIpcFrame> frames;
        bool intact = true;
        // feed stands left of && so that it runs even after a failure. The last case depends on
        // this: its second chunk is a whole, valid frame that must add nothing.
        for (const std::string& chunk : c.chunks) intact = reader.feed(chunk.data(), chunk.size(), frames) && intact;
        std::vector<std::string> payloads;
        for (const MoIpcFrame& frame : frames) payloads.push_back(frame.payload);
        EXPECT_EQ(payloads, c.payloads);
        EXPECT_EQ(intact, c.intact);
        EXPECT_EQ(reader.partial(), c.partial);
    }
}

TEST(MoUtf8, AcceptsWellFormedTextOnly) {
    // The refused rows sit right beside accepted ones: F4 8F BF BF is U+10FFFF, and F4 90 80 80
    // would be U+110000. Overlong rows spell a small code point with too many bytes, as E0 80 AF
    // does for U+002F. In the latin-1 row, E9 announces three bytes and the text ends there.
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    } cases[] = {
        {"empty", "", true},
        {"ASCII with a line feed", "{ \"k\":{} }\n", true},
        {"two, three and four bytes", "\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"overlong two bytes", "\xC0\x80", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", false},
        {"surrogate half", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead byte F5", "\xF5\x80\x80\x80", false},
        {"stray continuation byte", "a\x80", false},
        {"cut short", "\xE3\x81", false},
        {"latin-1 text", "caf\xE9", false},
    };
    for (const Case& c : cases) EXPECT_EQ(moIsValidUtf8(c.text), c.valid) << c.what;
}
