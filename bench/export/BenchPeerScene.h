#pragma once
// The scene rendered beside the peer renderer: N image parts, each a 64 x 64
// cell of one 1024 x 1024 sheet, each with its own position, rotation and
// scale keyed at frames 0 and 59, over a 1280 x 720 canvas of one colour.
// Written twice: as a project of this program (the sheet and a cell map of
// its 256 cells) and as a scene of the peer, in the peer's own format, whose
// image layers each import one cell cut out of the same sheet as a file of
// its own (the peer has no cell maps). Both draw the same picture.

#include <png.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace peerscene {

namespace fs = std::filesystem;

constexpr int kCell = 64, kSheet = 1024, kCellsPerRow = kSheet / kCell, kCells = kCellsPerRow * kCellsPerRow;
constexpr int kWidth = 1280, kHeight = 720, kLastFrame = 59;

// The sheet's pixels, straight RGBA: every cell a disc of its own colours
// with a soft edge on a transparent ground.
inline std::vector<std::uint8_t> sheetPixels() {
    std::vector<std::uint8_t> rgba(std::size_t(kSheet) * kSheet * 4, 0);
    for (int y = 0; y < kSheet; ++y)
        for (int x = 0; x < kSheet; ++x) {
            const int cx = x / kCell, cy = y / kCell, lx = x % kCell, ly = y % kCell;
            const double d = std::hypot(lx - 31.5, ly - 31.5);
            if (d >= 30) continue;
            std::uint8_t* p = &rgba[(std::size_t(y) * kSheet + x) * 4];
            p[0] = std::uint8_t(cx * 16 + lx * 2);
            p[1] = std::uint8_t(cy * 16 + ly * 2);
            p[2] = std::uint8_t(cx * cy * 7 + int(d * 4));
            p[3] = d < 28 ? 255 : std::uint8_t(255 * (30 - d) / 2);
        }
    return rgba;
}

inline bool writePng(const fs::path& path, const std::uint8_t* rgba, int width, int height, int stride) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba, stride, nullptr) != 0;
}

// The file of one cell cut out of the sheet.
inline std::string cellFile(int cell) {
    std::ostringstream name;
    name << 'c' << cell << ".png";
    return name.str();
}

struct Part {
    int cell;
    double x0, y0, x1, y1;   // pixels from the canvas's centre, y up
    double scale1;           // the scale at the last key; 1 at the first
};

inline Part part(int i) {
    const double x0 = i % 40 * 32 - 624, y0 = i / 40 % 25 * 24 - 344;
    return {i % kCells, x0, y0, -x0 / 2, -y0 / 2, 0.5 + (i % 5) * 0.25};
}

// The part list's entry of part p<i>, a child of the root.
inline std::string partListValue(int i) {
    std::ostringstream text;
    text << "<value><name>p" << i << "</name><arrayIndex>" << i + 1
         << "</arrayIndex><parentIndex>0</parentIndex><type>normal</type><boundsType>none</boundsType>"
            "<inheritType>parent</inheritType><alphaBlendType>mix</alphaBlendType><show>1</show><locked>0"
            "</locked></value>";
    return text.str();
}

// An anime pack of the parts p0... under a root, on a 1280 x 720 canvas of
// 60 frames: its part list, and the part animes of its Setup and of the
// animation Turn, the root's own entries put before them.
inline void writeAnimePack(const fs::path& file, const std::string& parts, const std::string& setup,
                           const std::string& turn) {
    const std::string settings = "<settings><fps>30</fps><frameCount>60</frameCount><canvasSize>1280 720"
                                 "</canvasSize><pivot>0 0</pivot><bgColor>FF203040</bgColor></settings>";
    std::ofstream(file)
        << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
           "<MotiloomAnimePack version=\"2.00.04\" edition=\"Professional\" editorVersion=\"6.5.0\">"
        << settings
        << "<name>scene</name><Model><partList><value><name>root</name><arrayIndex>0</arrayIndex><parentIndex>-1"
           "</parentIndex><type>null</type><boundsType>none</boundsType><inheritType>self</inheritType>"
           "<alphaBlendType>mix</alphaBlendType><show>1</show><locked>0</locked></value>"
        << parts
        << "</partList><boneList /><meshList /></Model><cellmapNames><value>scene.moce</value></cellmapNames>"
           "<animeList><anime><name>Setup</name><overrideSettings>0</overrideSettings>"
        << settings
        << "<labels /><isSetup>1</isSetup><partAnimes><partAnime><partName>root</partName><attributes><attribute "
           "tag=\"HIDE\"><key time=\"0\"><value>0</value></key></attribute></attributes></partAnime>"
        << setup << "</partAnimes></anime><anime><name>Turn</name><overrideSettings>0</overrideSettings>" << settings
        << "<labels /><isSetup>0</isSetup><partAnimes>" << turn
        << "</partAnimes></anime></animeList></MotiloomAnimePack>\n";
}

// The project of this program; returns the path of its project file.
inline std::string writeProject(const fs::path& folder, const fs::path& sheet, int parts) {
    fs::create_directories(folder / "anime");
    fs::create_directories(folder / "cellmaps");
    fs::create_directories(folder / "images");
    fs::copy_file(sheet, folder / "images/sheet.png", fs::copy_options::overwrite_existing);
    std::ofstream(folder / "scene.mopj")
        << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
           "<MotiloomProject version=\"2.00.02\" edition=\"Professional\" editorVersion=\"6.5.0\"><name>scene</name>"
           "<exportPath></exportPath><settings><animeBaseDirectory>anime</animeBaseDirectory>"
           "<cellMapBaseDirectory>cellmaps</cellMapBaseDirectory><imageBaseDirectory>images</imageBaseDirectory>"
           "<effectBaseDirectory>effects</effectBaseDirectory><exportBaseDirectory>Export</exportBaseDirectory>"
           "</settings><cellmapNames><value>scene.moce</value></cellmapNames><animepackNames><value>scene.moae"
           "</value></animepackNames><effectFileNames /><sequencepackNames /></MotiloomProject>\n";
    std::ostringstream cells;
    for (int c = 0; c < kCells; ++c)
        cells << "<cell><name>c" << c << "</name><pos>" << c % kCellsPerRow * kCell << ' ' << c / kCellsPerRow * kCell
              << "</pos><size>64 64</size><pivot>0 0</pivot><rotated>0</rotated><orgImageName></orgImageName>"
                 "<posStable>0</posStable><ismesh>0</ismesh><divtype>unknown</divtype><innerPoint /><outerPoint />"
                 "<meshPointList /><meshTriList /></cell>";
    std::ofstream(folder / "cellmaps/scene.moce")
        << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
           "<MotiloomCellMap version=\"2.00.00\" edition=\"Professional\" editorVersion=\"6.5.0\"><name>scene</name>"
           "<exportPath></exportPath><generator>Motiloom</generator><packed>0</packed><imagePath>sheet.png"
           "</imagePath><pixelSize>1024 1024</pixelSize><overrideTexSettings>1</overrideTexSettings><wrapMode>clamp"
           "</wrapMode><filterMode>linear</filterMode><imagePathAtImport></imagePathAtImport><packInfoFilePath>"
           "</packInfoFilePath><texPackSettings><maxSize>4096 4096</maxSize><forcePo2>1</forcePo2><forceSquare>0"
           "</forceSquare><margin>-2</margin><padding>1</padding></texPackSettings><cells>"
        << cells.str() << "</cells></MotiloomCellMap>\n";
    const auto linear = [](const char* tag, double first, double last) {
        std::ostringstream text;
        text << "<attribute tag=\"" << tag << "\"><key time=\"0\" ipType=\"linear\"><value>" << first
             << "</value></key><key time=\"" << kLastFrame << "\" ipType=\"linear\"><value>" << last
             << "</value></key></attribute>";
        return text.str();
    };
    std::ostringstream list, setup, turn;
    for (int i = 0; i < parts; ++i) {
        const Part p = part(i);
        list << partListValue(i);
        setup << "<partAnime><partName>p" << i << "</partName><attributes><attribute tag=\"CELL\"><key time=\"0\">"
              << "<value><mapId>0</mapId><name>c" << p.cell << "</name></value></key></attribute><attribute "
              << "tag=\"HIDE\"><key time=\"0\"><value>0</value></key></attribute></attributes></partAnime>";
        turn << "<partAnime><partName>p" << i << "</partName><attributes>" << linear("POSX", p.x0, p.x1)
             << linear("POSY", p.y0, p.y1) << linear("ROTZ", 0, 360) << linear("SCLX", 1, p.scale1)
             << linear("SCLY", 1, p.scale1) << "</attributes></partAnime>";
    }
    writeAnimePack(folder / "anime/scene.moae", list.str(), setup.str(), turn.str());
    return (folder / "scene.mopj").string();
}

// The peer's scene: a group per part, its transformation keyed at both ends,
// holding an import of the part's cell file; 100 pixels to the unit.
inline std::string writePeerScene(const fs::path& folder, const fs::path& cellFolder, int parts) {
    fs::create_directories(folder);
    const auto vec = [](double x, double y) {
        std::ostringstream text;
        text << "<vector><x>" << x / 100 << "</x><y>" << y / 100 << "</y></vector>";
        return text.str();
    };
    const auto waypoints = [](const std::string& first, const std::string& last) {
        std::ostringstream text;
        text << "<waypoint time=\"0f\" before=\"linear\" after=\"linear\">" << first
             << "</waypoint><waypoint time=\"" << kLastFrame << "f\" before=\"linear\" after=\"linear\">" << last
             << "</waypoint>";
        return text.str();
    };
    std::ofstream out(folder / "scene.sif");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<canvas version=\"1.2\" width=\"1280\" height=\"720\" "
           "xres=\"2834.645669\" yres=\"2834.645669\" view-box=\"-6.4 3.6 6.4 -3.6\" antialias=\"1\" fps=\"30\" "
           "begin-time=\"0f\" end-time=\"59f\" bgcolor=\"0.125490 0.188235 0.250980 1\">\n"
           "<layer type=\"SolidColor\" active=\"true\" version=\"0.1\"><param name=\"color\"><color><r>0.125490"
           "</r><g>0.188235</g><b>0.250980</b><a>1</a></color></param></layer>\n";
    for (int i = 0; i < parts; ++i) {
        const Part p = part(i);
        const std::string cell = (cellFolder / cellFile(p.cell)).string();
        out << "<layer type=\"group\" active=\"true\" version=\"0.3\" desc=\"p" << i << "\"><param name=\"origin\">"
            << vec(0, 0) << "</param><param name=\"transformation\"><composite type=\"transformation\"><offset>"
            << "<animated type=\"vector\">" << waypoints(vec(p.x0, p.y0), vec(p.x1, p.y1))
            << "</animated></offset><angle><animated type=\"angle\">"
            << waypoints("<angle value=\"0\"/>", "<angle value=\"360\"/>")
            << "</animated></angle><skew_angle><angle value=\"0\"/></skew_angle><scale><animated type=\"vector\">"
            << waypoints(vec(100, 100), vec(100 * p.scale1, 100 * p.scale1))
            << "</animated></scale></composite></param><param name=\"canvas\"><canvas><layer type=\"import\" "
               "active=\"true\" version=\"0.1\"><param name=\"filename\"><string>"
            << cell << "</string></param><param name=\"tl\">" << vec(-32, 32) << "</param><param name=\"br\">"
            << vec(32, -32) << "</param><param name=\"c\"><integer value=\"1\"/></param><param "
            << "name=\"gamma_adjust\"><real value=\"1\"/></param></layer></canvas></param></layer>\n";
    }
    out << "</canvas>\n";
    return (folder / "scene.sif").string();
}

// The sheet and its cells as files of their own, once per run.
struct Sheet {
    fs::path sheet, cells;
    bool ok = false;
};

inline Sheet writeSheet(const fs::path& folder) {
    Sheet result{folder / "sheet.png", folder / "cells"};
    fs::create_directories(result.cells);
    const std::vector<std::uint8_t> rgba = sheetPixels();
    result.ok = writePng(result.sheet, rgba.data(), kSheet, kSheet, kSheet * 4);
    for (int c = 0; c < kCells && result.ok; ++c) {
        const std::size_t at = (std::size_t(c / kCellsPerRow * kCell) * kSheet + c % kCellsPerRow * kCell) * 4;
        result.ok = writePng(result.cells / cellFile(c), &rgba[at], kCell, kCell, kSheet * 4);
    }
    return result;
}

}  // namespace peerscene
