#pragma once
// Helpers of the export tests: the layout of an AVI 2.0 file as a parser of
// our own reads it, and what the system's independent readers (ffprobe and
// ffmpeg, Pillow, ImageMagick, pngcheck) make of the files.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace exporttest {

// The whole file as bytes; empty when it cannot be read.
std::string readText(const std::string& path);
// The names of the entries of a folder; none when it is not one.
std::set<std::string> filesIn(const std::string& folder);
// The files a PNG sequence's page plays, in its order: every name between
// "'./" and "'".
std::vector<std::string> pageFiles(const std::string& page);

// An AVI 2.0 file walked chunk by chunk; every index entry is checked
// against the chunks it points at. errors lists what does not agree.
struct OpenDmlLayout {
    std::vector<std::string> errors;
    std::vector<int> framesPerRiff;           // from the '00db' chunks of each 'movi' list
    std::vector<std::int64_t> chunkStarts;    // every '00db' header, in file order
    std::uint32_t microSecPerFrame = 0;       // avih
    std::uint32_t avihTotalFrames = 0;        // frames of the first RIFF
    std::uint32_t strhLength = 0, dmlhTotalFrames = 0;
    std::uint32_t width = 0, height = 0;
    int superIndexEntries = 0, legacyIndexEntries = 0;
    std::vector<int> stdIndexEntries;         // per RIFF
};
OpenDmlLayout parseOpenDml(const std::string& path);

// ffprobe's count of the frames it decodes, and the frame size.
bool ffprobeFrames(const std::string& path, int* frames, int* width = nullptr, int* height = nullptr);
// ffmpeg's decoding of every frame, RGBA.
bool ffmpegRgba(const std::string& path, std::vector<std::uint8_t>* rgba);

struct AnimationInfo {
    int frames = 0;
    int width = 0, height = 0;
    std::vector<int> durations;   // Pillow: milliseconds; ImageMagick: hundredths
};
// Pillow's reading of a GIF or an APNG.
bool pillowAnimation(const std::string& path, AnimationInfo* info);
// ImageMagick's identify of a GIF (an APNG: with the "apng:" prefix).
bool identifyAnimation(const std::string& path, AnimationInfo* info);
// pngcheck finds nothing wrong with the PNG or APNG.
bool pngcheckPasses(const std::string& path, std::string* report = nullptr);

}  // namespace exporttest
