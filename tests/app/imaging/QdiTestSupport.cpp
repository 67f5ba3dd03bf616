/*
 * Runs the decoder under test and gathers what it delivers, and supplies reference readings and
 * home-made files to compare with. decodeFile and decodeBytes differ in how they initialise; both
 * then go through runDecoder, which sets up, executes and closes the decoder while collect copies
 * each delivered layer into the result. Reference pixels come from external programs started by
 * run, whose standard output is parsed. Files are built with libpng or with Writer, and temporary
 * folders are kept in one list for removal at exit.
 */
#include "tests/app/imaging/QdiTestSupport.h"

#include "app/imaging/qdimg/QdiConvert.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace qditest {

// The position must lie inside the layer and rgba must be filled; collect leaves it empty when the
// conversion fails. Bytes 1E 14 C8 FF give 0x1E14C8FF.
std::uint32_t Layer::pixel(int x, int y) const
{
    const std::uint8_t* p = rgba.data() + (std::size_t(y) * width + x) * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

namespace {

// Borrows the bytes, which must outlive the decoder. pos never passes the end: memSetpos refuses
// such positions and memRead clamps, so the subtraction in memRead cannot wrap.
struct MemoryStream {
    const Bytes* data;
    std::uint32_t pos = 0;
};

bool memRead(void* handle, void* buffer, std::uint32_t size, std::uint32_t* count)
{
    auto* s = static_cast<MemoryStream*>(handle);
    const std::uint32_t left = std::uint32_t(s->data->size()) - s->pos;
    // A read past the end is shortened and still answers true; the shortfall shows in count alone,
    // which is 0 at the end.
    const std::uint32_t n = std::min(size, left);
    std::memcpy(buffer, s->data->data() + s->pos, n);
    s->pos += n;
    if (count)
        *count = n;
    return true;
}

bool memSetpos(void* handle, std::uint32_t position)
{
    auto* s = static_cast<MemoryStream*>(handle);
    // The position just behind the last byte is accepted; a read there delivers nothing.
    if (position > s->data->size())
        return false;
    s->pos = position;
    return true;
}

struct CallbackState {
    Decoded* out;
    int stopAfter;
};

// Called back once per layer, with the CallbackState coming through the record's user pointer.
// Image data is copied, so the result holds no pointers into the decoder's memory.
std::int32_t collect(QDILAYER* rec, std::int32_t index)
{
    auto* state = static_cast<CallbackState*>(rec->user);
    ++state->out->callbackCalls;
    Layer layer;
    // A record without an image is still counted and stored, with zero sizes and empty pixels.
    if (rec->image) {
        const auto& h = rec->image->bmiHeader;
        layer.width = h.biWidth;
        layer.height = h.biHeight;
        layer.bits = h.biBitCount;
        layer.paletteCount = qdiDIBPaletteCount(rec->image);
        layer.rgba.resize(std::size_t(layer.width) * layer.height * 4);
        // A failed conversion shows up in a test as an empty rgba, not as zero pixels.
        if (!qdiConvertToRGBA(rec->image, rec->alpha, layer.rgba.data(), layer.width * 4, false))
            layer.rgba.clear();
        // Whole bytes per pixel: below 8 bits this is 0, and raw stays empty.
        const int bpp = h.biBitCount / 8;
        const std::uint32_t stride = qdiWidthBytes(std::uint32_t(layer.width) * bpp);
        for (int y = 0; y < layer.height; ++y) {
            // Rows are stored bottom-up, so visible row 0 is the last one in memory. Taking width
            // * bpp bytes leaves out the filler at the end of the stride.
            const std::uint8_t* row = qdiDIBBits(rec->image) + std::size_t(stride) * (layer.height - 1 - y);
            layer.raw.insert(layer.raw.end(), row, row + std::size_t(layer.width) * bpp);
        }
    }
    layer.hasAlpha = rec->alpha != nullptr;
    layer.frameDelay = rec->frame_delay;
    layer.visible = rec->visible != 0;
    state->out->layers.push_back(std::move(layer));
    // The layer has been stored by now, so the one that stops the decoding is part of the result
    // too.
    return index == state->stopAfter ? 1 : 0;
}

// Takes over the decoder and closes it whatever the outcome. The init function is passed in
// because filter, extension switch and callback must be set before it runs, while the format
// parameters are set after it.
Decoded runDecoder(QDIDECODER d, const Options& options, const std::function<int()>& init)
{
    Decoded out;
    // The decoder holds the address of this local, which therefore has to live until the decoder
    // is closed below.
    CallbackState state{&out, options.stopAfter};
    if (!options.filter.empty())
        qdiSetDecoderParam(d, QDIDEC_PARAM_FORMAT_FILTER, reinterpret_cast<std::intptr_t>(options.filter.data()),
                           std::intptr_t(options.filter.size()));
    qdiSetDecoderParam(d, QDIDEC_PARAM_IGNORE_EXTENSION, options.ignoreExtension ? 1 : 0, 0);
    qdiSetDecoderLayerCallback(d, collect, &state);
    out.init = init();
    // A failed initialisation thus appears in code as well, and the document fields keep their
    // zeros.
    out.code = out.init;
    if (out.init == 0) {
        qdiDecoderGetDocInfo(d, QDIDOCINFO_FORMAT, &out.format);
        qdiDecoderGetDocInfo(d, QDIDOCINFO_WIDTH, &out.width);
        qdiDecoderGetDocInfo(d, QDIDOCINFO_HEIGHT, &out.height);
        qdiDecoderGetDocInfo(d, QDIDOCINFO_BITS, &out.bits);
        for (const Param& p : options.params)
            qdiSetDecoderParam(d, p.key, p.value1, p.value2);
        out.code = qdiDecoderExecute(d);
        // Frame count, animation mode and loop count are read after execution, unlike the format
        // and size above.
        qdiDecoderGetDocInfo(d, QDIDOCINFO_FRAME_COUNT, &out.frameCount);
        qdiDecoderGetDocInfo(d, QDIDOCINFO_ANIMATION_MODE, &out.animationMode);
        qdiDecoderGetDocInfo(d, QDIDOCINFO_LOOP_COUNT, &out.loopCount);
    }
    qdiCloseDecoder(d);
    return out;
}

} // namespace

Decoded decodeFile(const std::string& path, const Options& options)
{
    QDIDECODER d = qdiCreateDecoder();
    return runDecoder(d, options, [&] { return qdiDecoderInitializeFromFile(d, path.c_str()); });
}

Decoded decodeBytes(const Bytes& data, const std::string& name, const Options& options)
{
    // Lives on this stack frame; that suffices because runDecoder closes the decoder before it
    // returns.
    MemoryStream stream{&data};
    QDIDECODER d = qdiCreateDecoder();
    return runDecoder(d, options, [&] {
        return qdiDecoderInitialize(d, &stream, std::uint32_t(data.size()), memRead, memSetpos, nullptr,
                                    name.c_str());
    });
}

// A file that cannot be opened gives an empty result, not an exception.
Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    // One check covers a failed open as well, since writing to an unopened stream sets the error
    // state.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

namespace {

// The folders made for the tests of this process, removed when it ends
// (not when a child forked from it does).
struct TempDirs {
    std::mutex mutex;
    std::vector<std::string> paths;
    // Taken when the list is first used; a forked child inherits the value but has another process
    // id.
    pid_t owner = ::getpid();
    ~TempDirs()
    {
        if (::getpid() != owner)
            return;
        // With an error code remove_all reports failures without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        for (const std::string& path : paths)
            std::filesystem::remove_all(path, ignored);
    }
};

TempDirs& tempDirs()
{
    // Created at the first call and destroyed at normal exit, which is when the folders go.
    static TempDirs dirs;
    return dirs;
}

} // namespace

std::string makeTempDir()
{
    // mkdtemp replaces the six X in place, so afterwards this string holds the real folder name.
    std::string tmpl = (std::filesystem::temp_directory_path() / "motiloom-imaging-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    TempDirs& dirs = tempDirs();
    std::lock_guard lock(dirs.mutex);
    dirs.paths.push_back(tmpl);
    return tmpl;
}

// argv[0] must be the program's path, since execv does not search PATH. Standard output goes
// through a pipe into output; standard error is left as it is. A program that cannot be started
// exits with 127 and so counts as failed.
bool run(const std::vector<std::string>& argv, std::string* output)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string text;
    char buf[65536];
    // Reads to the end before waiting: a child with more output than the pipe holds would block,
    // and waiting first would never return. The end is seen because the parent has closed its own
    // writing side.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Handed over even when the program failed, so the return value has to be checked first.
    if (output)
        *output = std::move(text);
    // A program ended by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool pillowRGBA(const std::string& path, int* width, int* height, Bytes* rgba, int frame)
{
    // Prints the size as a text line and then the raw pixels. Frame 0 skips the seek.
    const std::string script = "import sys\n"
                               "from PIL import Image\n"
                               "im = Image.open(sys.argv[1])\n"
                               "if int(sys.argv[2]):\n    im.seek(int(sys.argv[2]))\n"
                               "im = im.convert('RGBA')\n"
                               "sys.stdout.buffer.write(b'%d %d\\n' % im.size)\n"
                               "sys.stdout.buffer.write(im.tobytes())\n";
    std::string out;
    if (!run({"/usr/bin/python3", "-c", script, path, std::to_string(frame)}, &out))
        return false;
    // The first newline ends the size line; later bytes of value 10 are pixels.
    const auto nl = out.find('\n');
    if (nl == std::string::npos || std::sscanf(out.c_str(), "%d %d", width, height) != 2)
        return false;
    rgba->assign(out.begin() + std::ptrdiff_t(nl) + 1, out.end());
    // Truncated or surplus output fails here: 2 x 2 pixels need exactly 16 bytes.
    return rgba->size() == std::size_t(*width) * *height * 4;
}

// The raw rgba output carries no size, so identify is asked for it first; the two answers are
// checked against each other at the end.
bool magickRGBA(const std::string& path, int* width, int* height, Bytes* rgba)
{
    std::string size, out;
    if (!run({"/usr/bin/identify", "-format", "%w %h", path}, &size) ||
        std::sscanf(size.c_str(), "%d %d", width, height) != 2)
        return false;
    if (!run({"/usr/bin/convert", path, "-depth", "8", "rgba:-"}, &out))
        return false;
    rgba->assign(out.begin(), out.end());
    return rgba->size() == std::size_t(*width) * *height * 4;
}

// plan.rows must hold one full row per line of height, because libpng reads that many pointers and
// the packed length of each.
Bytes makePng(const PngSpec& plan)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point; the structures are freed and the
    // error becomes an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng write failed");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(plan.width), png_uint_32(plan.height), plan.depth, plan.colorType,
                 plan.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Bytes that do not fill a triple are dropped: 7 bytes give 2 colours.
    for (std::size_t i = 0; i + 2 < plan.palette.size(); i += 3)
        palette.push_back({plan.palette[i], plan.palette[i + 1], plan.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_color_16 key{};
    key.gray = plan.trnsGray;
    key.red = plan.trnsRed;
    key.green = plan.trnsGreen;
    key.blue = plan.trnsBlue;
    // An alpha list takes precedence over the single transparent colour.
    if (!plan.trnsAlpha.empty())
        png_set_tRNS(png, info, plan.trnsAlpha.data(), int(plan.trnsAlpha.size()), nullptr);
    else if (plan.hasTrnsColor)
        png_set_tRNS(png, info, nullptr, 0, &key);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const auto& r : plan.rows)
        rows.push_back(const_cast<png_bytep>(r.data()));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes makeEmptyScansJpeg(int side, int scans)
{
    Writer w;
    w.bigEndian = true;
    // A segment's length counts its own two bytes but not the marker.
    const auto segment = [&w](unsigned marker, const Bytes& data) {
        w.u8(0xFF).u8(marker).u16(unsigned(data.size() + 2)).bytes(data);
    };
    w.u8(0xFF).u8(0xD8);
    Bytes quant(65, 1);
    // The first byte selects table 0 with 8-bit entries; the 64 ones after it are the divisors.
    quant[0] = 0;
    segment(0xDB, quant);
    // High and low byte of the side: 300 gives 1 and 44. It serves as height and width.
    const auto s = std::uint8_t(side >> 8), t = std::uint8_t(side);
    segment(0xC2, {8, s, t, s, t, 1, 1, 0x11, 0});
    // One byte for the table's class and number, 16 counts by code length and one symbol make 18.
    // The symbol stays 0.
    Bytes huffman(18, 0);
    huffman[1] = 1; // one DC code of one bit, for the difference 0
    segment(0xC4, huffman);
    // Each header names the one component and coefficients 0 to 0; the next marker follows
    // directly.
    for (int i = 0; i < scans; ++i)
        segment(0xDA, {1, 1, 0x00, 0, 0, 0});
    w.u8(0xFF).u8(0xD9);
    return w.data;
}

// Keeps the low 8 bits, so 260 is stored as 4. Like the other writing methods it returns the
// Writer for chaining.
Writer& Writer::u8(unsigned v)
{
    data.push_back(std::uint8_t(v));
    return *this;
}

// 0x0102 is stored as 01 02 when bigEndian is set, otherwise as 02 01. u32 orders its halves the
// same way and leaves the bytes within them to this method.
Writer& Writer::u16(unsigned v)
{
    if (bigEndian)
        return u8(v >> 8).u8(v);
    return u8(v).u8(v >> 8);
}

Writer& Writer::u32(std::uint32_t v)
{
    if (bigEndian)
        return u16(v >> 16).u16(v & 0xFFFF);
    return u16(v & 0xFFFF).u16(v >> 16);
}

// Writes the characters alone, with no length and no closing zero.
Writer& Writer::text(const std::string& s)
{
    data.insert(data.end(), s.begin(), s.end());
    return *this;
}

Writer& Writer::bytes(const Bytes& b)
{
    data.insert(data.end(), b.begin(), b.end());
    return *this;
}

Writer& Writer::zeros(std::size_t n)
{
    data.insert(data.end(), n, 0);
    return *this;
}

// Overwrites four existing bytes and does not grow the data, so offset + 4 must not exceed its
// size. The first byte takes the shift by 24 in big-endian order and by 0 otherwise.
void Writer::put32At(std::size_t offset, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        data[offset + std::size_t(i)] = std::uint8_t(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i));
}

} // namespace qditest
