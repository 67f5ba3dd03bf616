// PNG decoding through the application's loader next to libpng's own
// simplified reader on the same files: the ratio of the two is the figure.
#include "app/imaging/qdimg/QdiLoadImage.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Bitmap.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Set once by makeFixtures and read through fixture(), so a path asked for before that would start
// at the root directory.
std::string gDir;

std::string fixture(const char* name) { return gDir + "/" + name; }

// Takes tightly packed rows, top row first, with 8 bits per sample. The pixel count has to divide
// evenly by the height, since the row length is worked out from it.
void writePng(const std::string& path, int width, int height, int colorType, const std::vector<png_byte>& pixels,
              const std::vector<png_color>& palette)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_compression_level(png, 3); // keeps making the fixtures quick
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette goes in before png_write_info, which writes the chunks that stand ahead of the
    // image data. The RGBA picture passes an empty one and gets no PLTE.
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_write_info(png, info);
    // The photo gives 4096 * 4096 * 4 / 4096 = 16384 bytes a row, the palette picture 1024.
    const std::size_t stride = pixels.size() / std::size_t(height);
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels.data() + stride * std::size_t(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// A photo-like picture: smooth shapes, texture and a little sensor noise,
// with a soft alpha edge.
void makeFixtures()
{
    // A writable array, because mkdtemp replaces the six X in place.
    char tmpl[] = "/tmp/motiloom-bench-XXXXXX";
    gDir = ::mkdtemp(tmpl);
    // A fixed seed gives the same pixels in every run, so the decoders always face the same data.
    std::uint32_t seed = 1;
    auto noise = [&seed]() { // cheap sensor-like noise in -4 … 3
        // Unsigned arithmetic wraps modulo 2^32. The top three bits are used because the low bits
        // of such a generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        return float(int(seed >> 29) - 4);
    };
    {
        const int n = 4096;
        std::vector<png_byte> px(std::size_t(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float fx = float(x) / n, fy = float(y) / n;
                png_byte* p = px.data() + (std::size_t(y) * n + x) * 4;
                const float base = 128 + 90 * std::sin(fx * 9 + std::cos(fy * 7) * 2) * std::cos(fy * 5);
                // base lies within 38 … 218, so red can reach 218 + 40 + 3 = 261. The clamp
                // matters: converting an out-of-range float to a byte is undefined.
                p[0] = png_byte(std::clamp(base + 40 * fx + noise(), 0.f, 255.f));
                p[1] = png_byte(std::clamp(base * 0.8f + 60 * fy + noise(), 0.f, 255.f));
                p[2] = png_byte(std::clamp(255 - base + noise(), 0.f, 255.f));
                const float r = std::hypot(fx - 0.5f, fy - 0.5f);
                // Opaque up to r = 0.3525, where 0.1275 * 2000 = 255, then falling to 0 at r =
                // 0.48. The colours stay in place under transparent pixels.
                p[3] = png_byte(std::clamp((0.48f - r) * 2000, 0.f, 255.f));
            }
        writePng(fixture("photo.png"), n, n, PNG_COLOR_TYPE_RGB_ALPHA, px, {});
    }
    {
        const int n = 1024;
        std::vector<png_byte> px(std::size_t(n) * n);
        // Blocks of 16 pixels with a fine pattern on top: x = 100, y = 50 gives 6 + 3 + 5000 % 7 =
        // 11. The largest index is at most 63 + 63 + 6 = 132.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                px[std::size_t(y) * n + x] = png_byte((x / 16 + y / 16 + (x * y) % 7) % 256);
        std::vector<png_color> palette(256);
        // Blue wraps at 256: entry 100 becomes (100, 155, 44).
        for (int i = 0; i < 256; ++i)
            palette[std::size_t(i)] = {png_byte(i), png_byte(255 - i), png_byte(i * 3)};
        writePng(fixture("palette.png"), n, n, PNG_COLOR_TYPE_PALETTE, px, palette);
    }
}

void loader(benchmark::State& state, const char* name)
{
    // Converted outside the loop, so only the load and the release of the bitmap are timed.
    const UnicodeString path(fixture(name));
    for (auto _ : state) {
        std::int32_t code = 0;
        std::unique_ptr<TBitmap> bitmap(QDILoadImage(path, code));
        if (!bitmap)
            state.SkipWithError("decode failed");
        // Keeps the compiler from treating the decoded result as unused.
        benchmark::DoNotOptimize(bitmap.get());
    }
}

void libpng(benchmark::State& state, const char* name)
{
    const std::string path = fixture(name);
    for (auto _ : state) {
        // A fresh image each time, as a loader hands out a new bitmap.
        std::vector<png_byte> buffer;
        png_image image{};
        // libpng checks the version before it reads anything; the other fields start at zero.
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            state.SkipWithError("libpng failed");
        // Set after the header is read, because that step fills in the file's own format. Palette
        // files are thus expanded to four bytes per pixel too, and PNG_IMAGE_SIZE follows this
        // choice.
        image.format = PNG_FORMAT_RGBA;
        buffer.resize(PNG_IMAGE_SIZE(image));
        // No background is needed as alpha is kept, a stride of 0 means packed rows, and the last
        // null stands for the unused colour map.
        if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr))
            state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(buffer.data());
    }
}

// libpng decoding into one buffer kept across runs: the decoding alone,
// without the cost of fresh memory for every image.
void libpngReusedBuffer(benchmark::State& state, const char* name)
{
    const std::string path = fixture(name);
    std::vector<png_byte> buffer;
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            state.SkipWithError("libpng failed");
        image.format = PNG_FORMAT_RGBA;
        // Allocates on the first pass only; later passes ask for the same size.
        buffer.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr))
            state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(buffer.data());
    }
}

BENCHMARK_CAPTURE(loader, photo_rgba_4096, "photo.png")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(libpng, photo_rgba_4096, "photo.png")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(libpngReusedBuffer, photo_rgba_4096, "photo.png")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(loader, palette_1024, "palette.png")->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK_CAPTURE(libpng, palette_1024, "palette.png")->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK_CAPTURE(libpngReusedBuffer, palette_1024, "palette.png")->Unit(benchmark::kMillisecond)->MinTime(1);

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the benchmarks run, since they open these files.
    makeFixtures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The files go first, as a directory can only be removed once it is empty.
    std::remove(fixture("photo.png").c_str());
    std::remove(fixture("palette.png").c_str());
    std::remove(gDir.c_str());
    return 0;
}
