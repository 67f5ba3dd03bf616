// Background images reach the older loader layer from any folder: loading
// any bytes through its front end must end in a bitmap or a thrown code,
// never in a crash. The first byte picks the extension, and so the format
// loader; the rest is the file.
#include "app/imaging/moimglib/MoImgLoader.h"
#include "platform/bitmap/Bitmap.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of the run's own, removed at its end; each input overwrites its file.
fs::path gFolder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string name = (fs::temp_directory_path() / "fuzz_moimglib.XXXXXX").string();
    if (!mkdtemp(name.data()))
        std::abort();
    gFolder = name;
    std::atexit([] { fs::remove_all(gFolder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const char* const extensions[] = {"bmp", "gif", "jpg", "psd", "png", "pvr", "tga", "tif"};
    const fs::path path = gFolder / (std::string("image.") + extensions[data[0] % 8]);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);
    try {
        const std::unique_ptr<TBitmap> bitmap(moimglib::LoadImage(UnicodeString(path.string())));
    } catch (int) {
        // The reason of a refusal, as the background-image loader reads it.
    }
    return 0;
}
