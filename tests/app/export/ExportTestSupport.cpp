/*
 * Reads exported files back for the tests: an AVI 2.0 file with a parser of its own, movies and
 * animations through command-line tools. The parser makes two passes over bytes held in memory:
 * the first walks the RIFFs and notes where headers, frames and indexes lie, the second compares
 * the indexes with those positions. A disagreement adds a line to errors and the checking goes on,
 * so one run can show several. The tool functions start a program through qditest::run and return
 * false when that fails or its output does not have the expected form.
 */
#include "tests/app/export/ExportTestSupport.h"

#include "tests/app/imaging/QdiTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace exporttest {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> pageFiles(const std::string& page) {
    std::vector<std::string> files;
    // With the mark at 10 and the name a.png, the name starts at 13 and the quote is at 18: 18 -
    // 10 - 3 = 5 characters. Without a closing quote substr takes the rest of the page. Repeated
    // names are kept.
    for (std::size_t at = page.find("'./"); at != std::string::npos; at = page.find("'./", at + 1))
        files.push_back(page.substr(at + 3, page.find('\'', at + 3) - at - 3));
    return files;
}

std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

namespace {

// Little-endian access to a file held in memory. A read that does not fit gives 0 or an empty
// code, so the parser can follow damaged offsets and sizes without leaving the data.
class Reader {
public:
    explicit Reader(const std::string& path) : data(qditest::readFile(path)) {}
    bool has(std::int64_t at, std::int64_t n) const { return at >= 0 && at + n <= std::int64_t(data.size()); }
    std::uint32_t u32(std::int64_t at) const {
        if (!has(at, 4)) return 0;
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | data[std::size_t(at + i)];
        return v;
    }
    std::uint16_t u16(std::int64_t at) const {
        return has(at, 2) ? std::uint16_t(data[std::size_t(at)] | data[std::size_t(at + 1)] << 8) : 0;
    }
    std::uint64_t u64(std::int64_t at) const { return u32(at) | std::uint64_t(u32(at + 4)) << 32; }
    std::string code(std::int64_t at) const {
        return has(at, 4) ? std::string(data.begin() + at, data.begin() + at + 4) : std::string();
    }
    qditest::Bytes data;
};

// What the first pass finds in one RIFF. A position of -1 means that the chunk was not seen;
// without stdIndex the second pass skips the RIFF's index checks.
struct Riff {
    std::int64_t moviStart = -1;         // the 'LIST' header
    std::vector<std::int64_t> frames;    // '00db' headers
    std::int64_t stdIndex = -1;
    std::uint32_t stdIndexSize = 0;
};

// The number is a byte offset, except for a missing ix00 and the indx checks, which pass the
// RIFF's index.
std::string at(const std::string& what, std::int64_t where) {
    std::ostringstream text;
    text << what << " at " << where;
    return text.str();
}

}  // namespace

OpenDmlLayout parseOpenDml(const std::string& path) {
    OpenDmlLayout out;
    const Reader r(path);
    auto error = [&](const std::string& text) { out.errors.push_back(text); };
    std::vector<Riff> riffs;
    std::uint32_t frameSize = 0;
    std::vector<std::pair<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>>> superIndex;
    std::int64_t idx1 = -1;

    std::int64_t pos = 0;
    // A tail of fewer than 12 bytes ends the walk and is reported after it. An empty file yields
    // no RIFF and leaves the error "no idx1".
    while (r.has(pos, 12)) {
        if (r.code(pos) != "RIFF") {
            error(at("no RIFF", pos));
            break;
        }
        // The size leaves out the code and itself, 8 bytes together, so even a size of 0 moves the
        // walk forward.
        const std::int64_t end = pos + 8 + r.u32(pos + 4);
        const std::string form = r.code(pos + 8);
        if (form != (riffs.empty() ? "AVI " : "AVIX")) error(at("RIFF form " + form, pos));
        if (!r.has(pos, end - pos)) error(at("RIFF past the end of the file", pos));
        Riff riff;
        for (std::int64_t c = pos + 12; c + 8 <= end;) {
            const std::string id = r.code(c);
            const std::uint32_t size = r.u32(c + 4);
            // An odd chunk is followed by a pad byte its size does not count: size 5 puts the next
            // chunk 14 bytes on.
            const std::int64_t next = c + 8 + size + (size & 1);
            if (id == "LIST" && r.code(c + 8) == "hdrl" && riffs.empty()) {
                // avih is taken to be the first chunk of the list: 12 bytes of list header and 8
                // of its own put its data at c + 20. Total frames, width and height lie 16, 32 and
                // 36 bytes into it.
                out.microSecPerFrame = r.u32(c + 20);
                out.avihTotalFrames = r.u32(c + 36);
                out.width = r.u32(c + 52);
                out.height = r.u32(c + 56);
                for (std::int64_t h = c + 12; h + 8 <= next;) {
                    const std::string hid = r.code(h);
                    const std::uint32_t hsize = r.u32(h + 4);
                    if (hid == "LIST" && r.code(h + 8) == "strl") {
                        for (std::int64_t s = h + 12; s + 8 <= h + 8 + hsize;) {
                            const std::string sid = r.code(s);
                            if (sid == "strh") out.strhLength = r.u32(s + 8 + 32);
                            // The image size from the bitmap header. Frame and index sizes are
                            // compared with it, so the header list has to come before movi.
                            if (sid == "strf") frameSize = r.u32(s + 8 + 20);
                            if (sid == "indx") {
                                const std::uint32_t n = r.u32(s + 12);
                                out.superIndexEntries = int(n);
                                for (std::uint32_t i = 0; i < n; ++i) {
                                    // The 16-byte entries follow 8 bytes of chunk header and 24 of
                                    // index header: entry 1 has its offset at s + 48, its size at
                                    // s + 56 and its frame count at s + 60.
                                    const std::int64_t e = s + 32 + 16 * std::int64_t(i);
                                    superIndex.push_back({r.u64(e), {r.u32(e + 8), r.u32(e + 12)}});
                                }
                            }
                            s += 8 + r.u32(s + 4);
                        }
                    } else if (hid == "LIST" && r.code(h + 8) == "odml") {
                        out.dmlhTotalFrames = r.u32(h + 20);
                    }
                    h += 8 + hsize;
                }
            } else if (id == "LIST" && r.code(c + 8) == "movi") {
                riff.moviStart = c;
                for (std::int64_t m = c + 12; m + 8 <= next;) {
                    const std::string mid = r.code(m);
                    const std::uint32_t msize = r.u32(m + 4);
                    if (mid == "00db") {
                        // The chunk header lies on the grid, the pixels 8 bytes after it. The
                        // space up to the next frame has to parse as JUNK or ix00, since other
                        // codes are reported: between two 320 x 240 frames that is 309248 - 307208
                        // = 2040 bytes.
                        if (m % 2048 != 0) error(at("frame chunk off the 2048-byte grid", m));
                        if (msize != frameSize) error(at("frame chunk size", m));
                        riff.frames.push_back(m);
                        out.chunkStarts.push_back(m);
                    } else if (mid == "ix00") {
                        riff.stdIndex = m;
                        riff.stdIndexSize = msize + 8;
                    } else if (mid != "JUNK") {
                        error(at("unexpected chunk " + mid + " in movi", m));
                    }
                    m += 8 + msize + (msize & 1);
                }
            } else if (id == "idx1") {
                if (!riffs.empty()) error(at("idx1 outside the first RIFF", c));
                idx1 = c;
            } else if (id != "JUNK" && id != "LIST") {
                error(at("unexpected chunk " + id, c));
            }
            c = next;
        }
        riffs.push_back(riff);
        pos = end;
    }
    if (pos != std::int64_t(r.data.size())) error(at("bytes after the last RIFF", pos));

    for (std::size_t i = 0; i < riffs.size(); ++i) {
        const Riff& riff = riffs[i];
        out.framesPerRiff.push_back(int(riff.frames.size()));
        if (riff.stdIndex < 0) {
            error(at("RIFF without ix00", std::int64_t(i)));
            // Keeps one element per RIFF, so that positions match those in framesPerRiff.
            out.stdIndexEntries.push_back(-1);
            continue;
        }
        const std::uint32_t k = r.u32(riff.stdIndex + 12);
        out.stdIndexEntries.push_back(int(k));
        if (std::int64_t(r.u64(riff.stdIndex + 20)) != riff.moviStart) error(at("ix00 base offset", riff.stdIndex));
        if (k != riff.frames.size()) error(at("ix00 entry count", riff.stdIndex));
        for (std::uint32_t j = 0; j < k && j < riff.frames.size(); ++j) {
            const std::int64_t e = riff.stdIndex + 32 + 8 * std::int64_t(j);
            // An ix00 offset counts from the movi list's header to the frame's data, hence the 8.
            // For a frame straight after the 12-byte list header it is 20.
            if (riff.moviStart + r.u32(e) != riff.frames[j] + 8) error(at("ix00 entry offset", e));
            if (r.u32(e + 4) != frameSize) error(at("ix00 entry size", e));
        }
        if (i < superIndex.size()) {
            if (std::int64_t(superIndex[i].first) != riff.stdIndex) error(at("indx entry offset", std::int64_t(i)));
            if (superIndex[i].second.first != riff.stdIndexSize) error(at("indx entry size", std::int64_t(i)));
            if (superIndex[i].second.second != k) error(at("indx entry duration", std::int64_t(i)));
        }
    }
    if (superIndex.size() != riffs.size()) error("indx entries and RIFFs differ in number");
    if (idx1 < 0) {
        error("no idx1");
    } else if (!riffs.empty()) {
        const std::uint32_t m = r.u32(idx1 + 4) / 16;
        out.legacyIndexEntries = int(m);
        const std::vector<std::int64_t>& first = riffs[0].frames;
        if (m != first.size()) error("idx1 entry count");
        for (std::uint32_t j = 0; j < m && j < first.size(); ++j) {
            const std::int64_t e = idx1 + 8 + 16 * std::int64_t(j);
            if (r.code(e) != "00db" || r.u32(e + 4) != 0x10) error(at("idx1 entry", e));
            // idx1 counts from the 'movi' code, 8 bytes into the list, to the chunk header: a
            // frame straight after the list header has 4 here, against 20 in ix00.
            if (riffs[0].moviStart + 8 + r.u32(e + 8) != first[j]) error(at("idx1 entry offset", e));
            if (r.u32(e + 12) != frameSize) error(at("idx1 entry size", e));
        }
    }
    return out;
}

bool ffprobeFrames(const std::string& path, int* frames, int* width, int* height) {
    std::string text;
    if (!qditest::run({"/usr/bin/ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                       "stream=width,height,nb_read_frames", "-of", "csv=p=0", path},
                      &text))
        return false;
    int w = 0, h = 0;
    // Expects text such as 320,240,30. frames is written directly and must not be null; a count
    // that is missing or not a number makes the function fail.
    if (std::sscanf(text.c_str(), "%d,%d,%d", &w, &h, frames) != 3) return false;
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

bool ffmpegRgba(const std::string& path, std::vector<std::uint8_t>* rgba) {
    std::string bytes;
    if (!qditest::run({"/usr/bin/ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgba", "-"},
                      &bytes))
        return false;
    rgba->assign(bytes.begin(), bytes.end());
    return true;
}

bool pillowAnimation(const std::string& path, AnimationInfo* info) {
    // load() decodes a frame before its duration is printed, so one that cannot be decoded ends
    // the script and leaves fewer durations than frames, which the last check catches. An image
    // without n_frames counts as one frame.
    const std::string script = "import sys\n"
                               "from PIL import Image\n"
                               "im = Image.open(sys.argv[1])\n"
                               "n = getattr(im, 'n_frames', 1)\n"
                               "print(n, im.size[0], im.size[1])\n"
                               "for i in range(n):\n"
                               "    im.seek(i)\n"
                               "    im.load()\n"
                               "    print(int(im.info.get('duration', 0)))\n";
    std::string text;
    if (!qditest::run({"/usr/bin/python3", "-c", script, path}, &text)) return false;
    std::istringstream in(text);
    if (!(in >> info->frames >> info->width >> info->height)) return false;
    info->durations.clear();
    for (int d; in >> d;) info->durations.push_back(d);
    return int(info->durations.size()) == info->frames;
}

bool identifyAnimation(const std::string& path, AnimationInfo* info) {
    std::string text;
    if (!qditest::run({"/usr/bin/identify", "-format", "%w %h %T\n", path}, &text)) return false;
    std::istringstream in(text);
    info->frames = 0;
    info->durations.clear();
    for (int w, h, t; in >> w >> h >> t;) {
        ++info->frames;
        // Overwritten for each line, so the size kept is the last frame's.
        info->width = w;
        info->height = h;
        info->durations.push_back(t);
    }
    return info->frames > 0;
}

bool pngcheckPasses(const std::string& path, std::string* report) {
    return qditest::run({"/usr/bin/pngcheck", path}, report);
}

}  // namespace exporttest
