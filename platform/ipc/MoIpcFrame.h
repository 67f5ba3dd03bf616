#pragma once
// Frames of the local link: one kind byte, a 32-bit big-endian payload
// length, the payload. A payload is at most 1 MiB.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class MoIpcFrameKind : std::uint8_t {
    Line = 1,          // one record line
    SendingState = 2,  // one byte: 1 sending enabled, 0 disabled
};

constexpr std::size_t kMoIpcFrameHeader = 5;
constexpr std::size_t kMoIpcMaxPayload = std::size_t(1) << 20;

struct MoIpcFrame {
    std::uint8_t kind = 0;  // a MoIpcFrameKind; others are passed on for the reader to skip
    std::string payload;
};

// The bytes of one frame. The payload must not be longer than the limit.
std::string moIpcEncodeFrame(MoIpcFrameKind kind, std::string_view payload);

// Cuts a byte stream into frames. Holds at most one partial frame.
class MoIpcFrameReader {
public:
    // Appends the bytes and moves every whole frame to frames. False once a
    // header announces a payload over the limit: the stream is broken and
    // the peer is to be dropped; nothing more is read from it.
    bool feed(const char* data, std::size_t size, std::vector<MoIpcFrame>& frames);
    // True while part of a frame is waiting for the rest.
    bool partial() const { return !pending_.empty(); }

private:
    std::string pending_;
    bool broken_ = false;
};
