/*
 * Builds a small project on disk out of text templates and generated images. Each XML function
 * returns a complete document as a string, which the caller passes to write(), and writePattern
 * supplies the images. The files refer to each other by name and index, so the caller has to use
 * the same names throughout and put each file in the folder that the project names. Names are
 * inserted as they are, so they must not contain characters that XML reserves, such as & or <.
 */
#pragma once
// Project files for the optimiser's tests and benchmark, written as the
// editor stores them: cell maps of given cells, a pack of parts keying
// cells, an effect emitting one cell, the project naming them, and pattern
// images in which every pixel differs in every channel.

#include "app/export/MoProjectOptimizerSheets.h"
#include "platform/bitmap/Bitmap.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace optimizerfixture {

// Position and size go into the cell map unchanged, and nothing checks that they lie within the
// image.
struct Rect {
    std::string name;
    int x, y, w, h;
};

// A CELL key: the part, the frame, the index of the cell map in the pack's
// list and the cell's name.
struct CellKey {
    // Has to be a name that packXml also receives in its part list, as the key refers to its part
    // by name alone.
    std::string part;
    int frame;
    int map;
    std::string cell;
};

inline std::string cellMapXml(const std::string& name, const std::string& image, int width, int height,
                              const std::vector<Rect>& cells) {
    std::ostringstream xml;
    // The raw strings close and reopen around each inserted value. Their tabs and line breaks are
    // part of the written file.
    xml << R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<MotiloomCellMap version="2.00.00" edition="Professional" editorVersion="6.5.0">
	<name>)" << name << R"(</name><exportPath></exportPath><generator>Motiloom</generator><packed>0</packed>
	<imagePath>)" << image << "</imagePath><pixelSize>" << width << " " << height << R"(</pixelSize>
	<overrideTexSettings>0</overrideTexSettings><wrapMode>clamp</wrapMode><filterMode>linear</filterMode>
	<imagePathAtImport></imagePathAtImport><packInfoFilePath></packInfoFilePath>
	<texPackSettings><maxSize>4096 4096</maxSize><forcePo2>1</forcePo2><forceSquare>0</forceSquare><margin>-2</margin><padding>1</padding></texPackSettings>
	<cells>)";
    // Without cells the loop adds nothing and the file keeps an empty cells element.
    for (const Rect& c : cells)
        xml << "<cell><name>" << c.name << "</name><pos>" << c.x << " " << c.y << "</pos><size>" << c.w << " " << c.h
            << "</size><pivot>0 0</pivot><rotated>0</rotated><orgImageName></orgImageName><posStable>0</posStable>"
               "<ismesh>0</ismesh><divtype>unknown</divtype><innerPoint /><outerPoint /><meshPointList />"
               "<meshTriList /></cell>";
    xml << "</cells></MotiloomCellMap>\n";
    return xml.str();
}

inline std::string values(const std::vector<std::string>& names) {
    // Two names a and b give <value>a</value><value>b</value>, and an empty list gives an empty
    // string. The enclosing element is left to the caller.
    std::string out;
    for (const std::string& name : names) out += "<value>" + name + "</value>";
    return out;
}

// A pack "hero" of a root part and the parts below it, a setup and one
// animation "Walk" holding the keys.
inline std::string packXml(const std::vector<std::string>& parts, const std::vector<std::string>& cellMaps,
                           const std::vector<CellKey>& keys) {
    std::ostringstream xml;
    xml << R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<MotiloomAnimePack version="2.00.04" edition="Professional" editorVersion="6.5.0">
	<settings><fps>30</fps><frameCount>11</frameCount><sortMode>prio</sortMode><canvasSize>128 96</canvasSize><pivot>0 0</pivot><bgColor>FF203040</bgColor></settings>
	<name>hero</name>
	<Model><partList>
		<value><name>root</name><arrayIndex>0</arrayIndex><parentIndex>-1</parentIndex><type>null</type><boundsType>none</boundsType><inheritType>self</inheritType><alphaBlendType>mix</alphaBlendType><show>1</show><locked>0</locked></value>)";
    // The root has index 0, so the given parts start at 1 and all name 0 as their parent. For body
    // and arm the indices are 1 and 2.
    for (std::size_t i = 0; i < parts.size(); ++i)
        xml << "<value><name>" << parts[i] << "</name><arrayIndex>" << i + 1
            << "</arrayIndex><parentIndex>0</parentIndex><type>normal</type><boundsType>none</boundsType>"
               "<inheritType>parent</inheritType><alphaBlendType>mix</alphaBlendType><show>1</show><locked>0</locked>"
               "</value>";
    xml << "</partList><boneList /><meshList /></Model><cellmapNames>" << values(cellMaps) << R"(</cellmapNames>
	<animeList>
		<anime><name>Setup</name><overrideSettings>0</overrideSettings><labels /><isSetup>1</isSetup><partAnimes /></anime>
		<anime><name>Walk</name><overrideSettings>0</overrideSettings><labels /><isSetup>0</isSetup><partAnimes>)";
    // The format holds one partAnime element per part, so the keys are grouped first. The groups
    // come out in order of part name, while the keys inside a group keep the order in which they
    // were given. A part without keys gets no element. The stored pointers refer into keys, which
    // does not change during the call.
    std::map<std::string, std::vector<const CellKey*>> byPart;
    for (const CellKey& key : keys) byPart[key.part].push_back(&key);
    for (const auto& [part, partKeys] : byPart) {
        xml << "<partAnime><partName>" << part << R"(</partName><attributes><attribute tag="CELL">)";
        for (const CellKey* key : partKeys)
            xml << "<key time=\"" << key->frame << "\"><value><mapId>" << key->map << "</mapId><name>" << key->cell
                << "</name></value></key>";
        xml << "</attribute></attributes></partAnime>";
    }
    xml << "</partAnimes></anime></animeList></MotiloomAnimePack>\n";
    return xml.str();
}

inline std::string effectXml(const std::string& cellMap, const std::string& cell) {
    // The cell map is the first argument and the cell the second, but the file names the cell
    // first. Both are strings, so a swapped call would still compile.
    return R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<MotiloomEffect version="2.00.00" edition="Professional" editorVersion="6.5.0">
	<name>spark</name><exportPath></exportPath>
	<effectData><lockRandSeed>0</lockRandSeed><isLockRandSeed>0</isLockRandSeed><fps>30</fps><bgcolor>FF000000</bgcolor>
		<renderVersion>2</renderVersion><layoutScaleX>100</layoutScaleX><layoutScaleY>100</layoutScaleY>
		<nodeList>
			<node><name>Root</name><type>Root</type><arrayIndex>0</arrayIndex><parentIndex>-1</parentIndex><visible>1</visible></node>
			<node><name>Emitter_1</name><type>Emmiter</type><arrayIndex>1</arrayIndex><parentIndex>0</parentIndex><visible>1</visible>
				<behavior><CellName>)" + cell + "</CellName><CellMapName>" + cellMap + R"(</CellMapName><BlendType>Add</BlendType><list /></behavior></node>
		</nodeList>
	</effectData>
</MotiloomEffect>
)";
}

// The project "hero" naming the cell maps, the pack hero.moae and, with
// effect, spark.moee.
inline std::string projectXml(const std::string& animeFolder, const std::vector<std::string>& cellMaps, bool effect) {
    // The animation folder is the caller's choice, while cellmaps, images and effects are fixed
    // names under which the other files have to be written. With effect off the list element stays
    // but is empty.
    return R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<MotiloomProject version="2.00.02" edition="Professional" editorVersion="6.5.0">
	<name>hero</name><exportPath></exportPath>
	<settings><animeBaseDirectory>)" + animeFolder + R"(</animeBaseDirectory><cellMapBaseDirectory>cellmaps</cellMapBaseDirectory>
		<imageBaseDirectory>images</imageBaseDirectory><effectBaseDirectory>effects</effectBaseDirectory>
		<exportBaseDirectory>Export</exportBaseDirectory><player>any</player><signal></signal></settings>
	<cellmapNames>)" + values(cellMaps) + R"(</cellmapNames>
	<animepackNames><value>hero.moae</value></animepackNames>
	<effectFileNames>)" + std::string(effect ? "<value>spark.moee</value>" : "") + R"(</effectFileNames>
	<sequencepackNames />
</MotiloomProject>
)";
}

inline void write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as they are in the text, so the bytes are the same on every
    // platform. The temporary stream closes at the end of the statement, and the file is complete
    // when the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

// Every pixel differs, in every channel, so that a misplaced copy shows.
inline void fillPattern(TBitmap& bitmap, int seed) {
    TBitmapData data;
    // If the bitmap cannot be mapped it is left as it was.
    if (!bitmap.Map(TMapAccess::Write, data)) return;
    for (int y = 0; y < data.Height; ++y)
        for (int x = 0; x < data.Width; ++x) {
            // Each row's address comes from GetScanline, so rows may be padded. A pixel takes four
            // bytes.
            auto* p = static_cast<std::uint8_t*>(data.GetScanline(y)) + 4 * x;
            // Sums wrap at 256: column 40 with seed 0 gives 280, stored as 24. The factors 7 and 5
            // are odd, so the first byte repeats after 256 columns and the second after 256 rows.
            // Together they tell apart all positions within such a square, and the seed shifts
            // both, so that images can differ.
            p[0] = static_cast<std::uint8_t>(x * 7 + seed);
            p[1] = static_cast<std::uint8_t>(y * 5 + seed);
            p[2] = static_cast<std::uint8_t>((x + y) * 3);
            // Alpha stays between 128 and 255, so no pixel is fully transparent. For x = 3 and y =
            // 5 the exclusive or is 6, which gives 134.
            p[3] = static_cast<std::uint8_t>(128 + (x ^ y) % 128);
        }
    bitmap.Unmap(data);
}

inline bool writePattern(const std::filesystem::path& path, int width, int height, int seed) {
    TBitmap bitmap(width, height, TPixelFormat::BGRA);
    fillPattern(bitmap, seed);
    std::filesystem::create_directories(path.parent_path());
    // The folder has to exist before saving, hence the step above. The result passed on is that of
    // saving the image.
    return SavePng(UnicodeString(path.string()), bitmap);
}

}  // namespace optimizerfixture
