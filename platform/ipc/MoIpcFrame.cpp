/*
 * Packs a kind and payload into one frame, and cuts received bytes back into frames wherever the
 * stream happened to split them. The reader carries an unfinished tail from one feed to the next.
 */
#include "platform/ipc/MoIpcFrame.h"

std::string moIpcEncodeFrame(MoIpcFrameKind kind, std::string_view payload) {
    std::string frame;
    frame.reserve(kMoIpcFrameHeader + payload.size());
    auto length = static_cast<std::uint32_t>(payload.size());
    frame.push_back(static_cast<char>(kind));
    // Highest byte first: a length of 258 is written as 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((length >> shift) & 0xFF));
    frame.append(payload);
    return frame;
}

bool MoIpcFrameReader::feed(const char* data, std::size_t size, std::vector<MoIpcFrame>& frames) {
    if (broken_) return false;
    pending_.append(data, size);
    std::size_t at = 0;
    while (pending_.size() - at >= kMoIpcFrameHeader) {
        const auto* header = reinterpret_cast<const unsigned char*>(pending_.data() + at);
        std::uint32_t length = (std::uint32_t(header[1]) << 24) | (std::uint32_t(header[2]) << 16) |
                               (std::uint32_t(header[3]) << 8) | std::uint32_t(header[4]);
        // Checked before the payload arrives, so pending_ never collects an oversized one. Frames
        // cut earlier in this call stay in frames.
        if (length > kMoIpcMaxPayload) {
            broken_ = true;
            pending_.clear();
            return false;
        }
        if (pending_.size() - at - kMoIpcFrameHeader < length) break;
        frames.push_back({header[0], pending_.substr(at + kMoIpcFrameHeader, length)});
        at += kMoIpcFrameHeader + length;
    }
    pending_.erase(0, at);
    return true;
}
