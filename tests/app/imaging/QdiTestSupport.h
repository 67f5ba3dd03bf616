#pragma once
// Helpers of the image-library tests: decode files or bytes into plain RGBA
// layers, write files of the test's own making, and run the independent
// encoders (ImageMagick, Pillow) of the system.

#include "app/foundation/MoLogCapture.h"
#include "app/imaging/qdimg/QdiDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qditest {

using Bytes = std::vector<std::uint8_t>;

struct Layer {
    int width = 0;
    int height = 0;
    int bits = 0;          // bit count of the delivered image
    bool hasAlpha = false; // an alpha bitmap came with it
    int frameDelay = 0;
    bool visible = false;
    Bytes rgba;            // straight alpha, row 0 on top
    Bytes raw;             // the image's own pixels, rows from the top, unpadded
    int paletteCount = 0;

    std::uint32_t pixel(int x, int y) const; // 0xRRGGBBAA
};

struct Param {
    std::int32_t key;
    std::intptr_t value1;
    std::intptr_t value2 = 0;
};

struct Decoded {
    int init = -1;    // result of initialisation
    int code = -1;    // result of execution (or of initialisation when that failed)
    int format = 0;
    int width = 0, height = 0, bits = 0;
    int frameCount = 0, animationMode = 0, loopCount = 0;
    std::vector<Layer> layers;
    int callbackCalls = 0;
};

struct Options {
    std::vector<Param> params;          // format parameters, set after initialisation
    std::vector<std::int32_t> filter;   // format filter, set before
    bool ignoreExtension = false;
    int stopAfter = -1;                 // callback answers nonzero for this index
};

Decoded decodeFile(const std::string& path, const Options& options = {});
Decoded decodeBytes(const Bytes& data, const std::string& name, const Options& options = {});

Bytes readFile(const std::string& path);
void writeFile(const std::string& path, const Bytes& data);

// A fresh private folder for one test's files, removed with what it holds
// when the test program ends.
std::string makeTempDir();

// Runs a program with arguments; true when it exits with 0.
bool run(const std::vector<std::string>& argv, std::string* output = nullptr);
// Pillow's reading of a file: mode RGBA, straight alpha, and its size.
bool pillowRGBA(const std::string& path, int* width, int* height, Bytes* rgba, int frame = 0);
// ImageMagick's reading of a file, the same way.
bool magickRGBA(const std::string& path, int* width, int* height, Bytes* rgba);

struct PngSpec {
    PngSpec() = default;
    PngSpec(int w, int h, int type, int bitDepth, bool adam7 = false, std::vector<Bytes> data = {})
        : width(w), height(h), colorType(type), depth(bitDepth), interlace(adam7), rows(std::move(data)) {}
    int width = 0, height = 0;
    int colorType = 0;   // libpng colour type
    int depth = 8;
    bool interlace = false;
    std::vector<std::uint8_t> palette;  // r, g, b triples
    std::vector<std::uint8_t> trnsAlpha;
    bool hasTrnsColor = false;
    std::uint16_t trnsGray = 0, trnsRed = 0, trnsGreen = 0, trnsBlue = 0;
    std::vector<Bytes> rows;            // packed as libpng expects (big-endian 16-bit)
};
// Writes through libpng; the file image.
Bytes makePng(const PngSpec& plan);

// A progressive grey JPEG of side × side pixels made of the given number of
// scans that hold no data: each is the first scan of the DC coefficients and
// ends at once in the next marker, so the picture decodes as flat grey.
Bytes makeEmptyScansJpeg(int side, int scans);

// The lines logged while it lives.
class LogWatch : public MoLogListener {
public:
    void OnCatchLog(MoLogLevel, const UnicodeString& message) override { lines.push_back(message.ToUtf8()); }
    std::vector<std::string> lines;
};

// Little helpers for building binary files.
struct Writer {
    Bytes data;
    bool bigEndian = false;
    Writer& u8(unsigned v);
    Writer& u16(unsigned v);
    Writer& u32(std::uint32_t v);
    Writer& text(const std::string& s);
    Writer& bytes(const Bytes& b);
    Writer& zeros(std::size_t n);
    void put32At(std::size_t offset, std::uint32_t v);
};

} // namespace qditest
