// The three records on small fixtures: operations from counts, the
// environment from the preferences, projects from their documents; and one
// whole project record against its golden text.
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoUserData.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoFile.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/stats/MoUsageRecords.h"
#include "platform/bitmap/Bitmap.h"
#include "tests/app/project/MoFixtureProject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

// The object inside a picojson value is a std::map, so members come out sorted by key whatever
// order the record was filled in. This is why the expected texts below list their keys
// alphabetically, with the capitals of "RenamePart@1" ahead of "_etc".
std::string json(const MoStatsRecord& record) { return picojson::value(record).serialize(); }

// The member at a path of keys ("parts/bone/maxBoneLength"), or null.
const picojson::value* at(const MoStatsRecord& record, const std::string& path) {
    picojson::value root(record);
    // root is a local copy, so a pointer into it would dangle after the return; the result is
    // copied into this static instead. Each successful call overwrites it, so a caller must finish
    // with one result before asking for the next member.
    static picojson::value found;
    const picojson::value* node = &root;
    std::stringstream keys(path);
    for (std::string key; std::getline(keys, key, '/');) {
        // A step can only go into an object. A path that reaches an array or a string with keys
        // still left gives null, so the tests read the items of a list through picojson's own
        // get(index).
        if (!node->is<picojson::object>()) return nullptr;
        const picojson::object& object = node->get<picojson::object>();
        const auto entry = object.find(key);
        if (entry == object.end()) return nullptr;
        node = &entry->second;
    }
    found = *node;
    return &found;
}

// The member is serialized, so a string keeps its quotes: a count of 0 compares as "\"0\"" and a
// bare false as "false". "(none)" has no quotes and is not JSON, so an absent member can't be
// mistaken for a present one.
std::string textAt(const MoStatsRecord& record, const std::string& path) {
    const picojson::value* value = at(record, path);
    return value ? value->serialize() : "(none)";
}

// ---- operations

TEST(OperationRecordTest, CountsTriggersAndWholeViewMinutes) {
    using Counts = std::map<UnicodeString, std::int32_t>;
    using Ticks = std::map<UnicodeString, std::uint32_t>;
    // Each row gives the three inputs and the whole expected text, so a member too many fails as
    // surely as a missing one. The tick row pins division by 60 with the rest dropped: 59 gives 0,
    // 61 gives 1, 120 gives 2, and a view with 0 minutes is still listed.
    const struct {
        const char* what;
        Counts commands;
        Counts triggers;
        Ticks ticks;
        const char* text;
    } cases[] = {
        {"nothing used: only an empty _etc", {}, {}, {}, "{\"_etc\":{}}"},
        {"59 ticks give 0 minutes, 61 one, 120 two",
         {},
         {},
         {{u"Layout", 59}, {u"Timeline", 61}, {u"Unknown", 120}},
         "{\"_etc\":{\"viewActiveTime\":{\"Layout\":\"0\",\"Timeline\":\"1\",\"Unknown\":\"2\"}}}"},
        {"each command at the top, a parameter kept",
         {{u"Undo", 3}, {u"RenamePart@1", 1}},
         {},
         {},
         "{\"RenamePart@1\":\"1\",\"Undo\":\"3\",\"_etc\":{}}"},
        {"setup switches without view time",
         {},
         {{u"shortcut", 2}, {u"button_Layout", 1}},
         {},
         "{\"_etc\":{\"toggleSetupTriggerCount\":{\"button_Layout\":\"1\",\"shortcut\":\"2\"}}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(json(MoOperationRecord(c.commands, c.triggers, c.ticks)), c.text);
    }
}

// ---- environment

TEST(EnvironmentRecordTest, HoldsItsNineMembersWithIsBetaAsALiteral) {
    // The options are one process-wide object, made here only if nothing has made it yet and left
    // in place afterwards for whatever runs next in this process.
    if (!gOptions) gOptions = new MoOptions();
    const struct {
        MoLanguage language;
        const char* name;
    } languages[] = {{MoLanguage::ja, "ja"}, {MoLanguage::en, "en"}, {MoLanguage::zh, "zh"}};
    for (const auto& l : languages) {
        gOptions->language = l.language;
        gOptions->updateMode = 2;
        gOptions->ToolBarSmallIcon = true;
        const MoStatsRecord record = MoEnvironmentRecord();
        // The nine are the seven members compared through textAt below, plus edition and gpu. A
        // new member fails here first, since no other check would notice it.
        EXPECT_EQ(record.size(), 9u);
        EXPECT_EQ(textAt(record, "language"), std::string("\"") + l.name + "\"");
        EXPECT_EQ(textAt(record, "formatver"), "\"2\"");
        // This flag is a JSON literal without quotes, while the other switches and numbers of the
        // record are strings, such as "2" and "on".
        EXPECT_EQ(textAt(record, "isBeta"), "false");
        EXPECT_EQ(textAt(record, "qdupdate"), "\"2\"");
        EXPECT_EQ(textAt(record, "useSmallToolButton"), "\"on\"");
        EXPECT_EQ(textAt(record, "moVer"), "\"6.5.0\"");
        // rfind with start position 0 can match only at the very beginning, so this is a prefix
        // test: the text must start with a quote and "Linux ", and whatever follows is free. On a
        // mismatch the full text is printed.
        EXPECT_EQ(textAt(record, "os").rfind("\"Linux ", 0), 0u) << textAt(record, "os");
        EXPECT_TRUE(at(record, "edition") && at(record, "edition")->is<std::string>());
        const picojson::value* gpu = at(record, "gpu");
        ASSERT_TRUE(gpu && gpu->is<picojson::object>());
        EXPECT_EQ(gpu->get<picojson::object>().size(), 3u);
    }
    // The options outlive this test, so the language, update mode and icon size set in the loop
    // are replaced here; otherwise the last row's zh would stay in force for later tests.
    gOptions->language = MoLanguage::en;
    gOptions->updateMode = 1;
    gOptions->ToolBarSmallIcon = false;
}

// ---- projects

// A cell-map image of a given size, as if decoded (no bitmap cache).
class SizedImage final : public MoCellMapTexture {
public:
    SizedImage(int width, int height) : owned(std::make_unique<TBitmap>(width, height)) { bitmap = owned.get(); }
    // The owned bitmap is destroyed after this body but before the base class destructor runs.
    // Clearing the pointer here keeps the base from seeing a bitmap that is already gone.
    ~SizedImage() override { bitmap = nullptr; }
    std::unique_ptr<TBitmap> owned;
};

// Each test gets a fresh fixture and fills the project's maps directly, without files on disk. The
// helpers store raw pointers in the project or its packs, and record() then reads whatever the
// project holds at that moment.
class ProjectRecordTest : public ::testing::Test {
protected:
    // A map of cells, the first meshCells of them meshes with the given
    // vertex and inner-point counts; with an image of the size unless 0 by 0,
    // or with no texture at all.
    MoCellMap* addCellMap(const UnicodeString& path, int cells, int meshCells, int width = 64, int height = 32,
                          bool texture = true, int vertices = 4, int innerPoints = 1) {
        auto* map = new MoCellMap();
        map->path = path;
        for (int i = 0; i < cells; ++i) {
            auto* cell = new MoCell();
            cell->name = u"c" + IntToStr(i);
            if (i < meshCells) {
                cell->ismesh = true;
                // The vertex count grows by one per mesh cell, so the largest belongs to the last
                // one: with vertices 5 and three meshes the cells have 5, 6 and 7. The inner-point
                // count is the same for all of them.
                cell->meshPointList.resize(vertices + i);
                cell->innerPoint.resize(innerPoints);
            }
            // The same cell is reachable by name and by position, so both containers must get the
            // same pointer. The names c0, c1 and so on differ within a map, so no entry replaces
            // another.
            map->cells[cell->name] = cell;
            map->cellList.push_back(cell);
        }
        if (texture) {
            images.push_back(std::make_unique<SizedImage>(width, height));
            // A width of 0 keeps the texture object but takes its image away, which differs from
            // texture = false, where the map has no texture object at all.
            if (width == 0) images.back()->bitmap = nullptr;
            map->texture = images.back().get();
        }
        project.cellmaps_[path] = map;
        return map;
    }
    MoAnimePack* addPack(const UnicodeString& path) {
        auto* pack = new MoAnimePack();
        pack->path = path;
        project.animepacks_[path] = pack;
        return pack;
    }
    // An animation without keys (no part's default keys).
    static MoAnime* addAnime(MoAnimePack* pack, const UnicodeString& name, bool setup) {
        auto* anime = new MoAnime();
        anime->name = name;
        anime->isSetup = setup;
        anime->animePack = pack;
        // The animation shares its pack's model, so parts added to the pack after this call belong
        // to the animation's model too.
        anime->model = pack->model;
        pack->animes_[name] = anime;
        return anime;
    }
    static MoPart* addPart(MoAnimePack* pack, MoPartType type) {
        auto* part = new MoPart();
        // The name uses the count before this part is added. The count grows with each add, so the
        // parts made here for one pack have different names.
        part->name = u"p" + IntToStr(pack->model->partsCount());
        part->type = type;
        pack->model->addPart(nullptr, part, -1);
        return part;
    }
    // A key of the kind at the frame, its value set by the body.
    template <typename T, typename Body>
    static void addKey(MoAnime* anime, MoPart* part, MoAttributeKind kind, int time, const Body& body) {
        MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
        // The reference points at the dictionary's own slot, which operator[] creates as null when
        // the kind is new. Assigning to it therefore stores the new track, and a second key of the
        // same kind for the same part joins the existing track.
        MoAttribute*& track = partAnime->attrKeyListDic_[kind];
        if (!track) track = new MoAttribute(kind, partAnime);
        auto* key = new MoKeyframe();
        key->time = time;
        key->value = MoKeyValue::create(kind);
        // The value object is created for the kind, so T must be the type that kind holds: float
        // for POSX, MoPartsColorAnime for PCOL, MoUserData for USER. The body sets it before the
        // key joins the track.
        body(key->value->template get<T>());
        track->addKeyframe(key);
    }
    void addEffect(const UnicodeString& path, int emitters) {
        auto* effect = new MoEffectFile();
        effect->path = path;
        // The loop starts at 1 because a new effect file already counts as having one emitter: 1
        // adds nothing, 2 adds a single emitter below the root. An argument of 0 would still give
        // one.
        for (int i = 1; i < emitters; ++i) {
            auto* emitter = new MoEffectEmitterPart();
            emitter->insertAsLastChild(effect->effectData->getRoot());
        }
        project.effects_[path] = effect;
    }
    MoStatsRecord record() { return MoProjectRecord(project); }

    // Members are destroyed in reverse order of declaration, so the project goes first and the
    // images after it. Swapping these two lines would leave the maps with dangling textures while
    // the project is torn down.
    std::vector<std::unique_ptr<SizedImage>> images;  // outlive the maps that show them
    MoProject project;
};

TEST_F(ProjectRecordTest, AnEmptyProjectHasItsCountsAndSettingsOnly) {
    const MoStatsRecord r = record();
    EXPECT_EQ(textAt(r, "moee"), "[]");
    EXPECT_EQ(textAt(r, "moce"), "[]");
    EXPECT_EQ(textAt(r, "moae"), "[]");
    EXPECT_EQ(textAt(r, "cellmap"), "{}");
    for (const char* count : {"moaeCount", "moceCount", "moeeCount"}) EXPECT_EQ(textAt(r, count), "\"0\"") << count;
    // These three are missing altogether, not empty, when there is no pack. With a pack but no
    // keys, usedAttrs is an empty list and parts is present, as the pack test below shows.
    for (const char* absent : {"usedAttrs", "parts", "attributes"}) EXPECT_EQ(at(r, absent), nullptr) << absent;
    EXPECT_EQ(textAt(r, "playerId"), "\"any\"");
    EXPECT_EQ(textAt(r, "strictVer4"), "\"0\"");
    EXPECT_EQ(textAt(r, "settings"),
              "{\"PMA\":{\"blendImageAsPMA\":\"off\",\"convertImageToPMA\":\"off\",\"unpremultiplyAlpha\":\"off\"},"
              "\"newAnimation\":{\"frameCount\":\"11\"},\"opacifyOutsideCanvasFrame\":\"on\",\"useEffect\":\"on\","
              "\"useMask\":\"on\",\"useMesh\":\"on\"}");
}

TEST_F(ProjectRecordTest, CellMapsAndTheirMeshes) {
    // The first three of these eight cells are meshes with 5, 6 and 7 vertices and 2 inner points
    // each, which gives the expected maxima of 7 and 2.
    addCellMap(u"a.moce", 8, 3, 256, 128, true, 5, 2);
    addCellMap(u"b.moce", 4, 0, 32, 16);
    // Without a texture: listed with no size, left out of the meshes.
    addCellMap(u"c.moce", 10, 10, 0, 0, false, 50, 9);
    // A texture without an image: no size, still counted.
    addCellMap(u"d.moce", 0, 0, 0, 0);
    const MoStatsRecord r = record();
    EXPECT_EQ(textAt(r, "moce"),
              "[{\"cellCount\":\"8\",\"imageH\":\"128\",\"imageW\":\"256\"},"
              "{\"cellCount\":\"4\",\"imageH\":\"16\",\"imageW\":\"32\"},"
              "{\"cellCount\":\"10\",\"imageH\":\"0\",\"imageW\":\"0\"},"
              "{\"cellCount\":\"0\",\"imageH\":\"0\",\"imageW\":\"0\"}]");
    // 3 mesh cells of 12: 300 / 12 = 25.
    EXPECT_EQ(textAt(r, "cellmap"),
              "{\"mesh\":{\"maxMeshCellCount\":\"3\",\"maxMeshInnerPointCount\":\"2\",\"maxMeshVertexCount\":\"7\","
              "\"meshCellRatio\":\"25\"}}");
    // Both odd maps are counted here. Had c.moce also entered the mesh figures, its ten meshes
    // would have made 13 of 22 cells, with maxima of 59 vertices and 9 inner points.
    EXPECT_EQ(textAt(r, "moceCount"), "\"4\"");
}

TEST_F(ProjectRecordTest, PacksCountTheirAnimationsAndPartsByType) {
    MoAnimePack* pack = addPack(u"a.moae");
    addPart(pack, MoPartType::normal);
    addPart(pack, MoPartType::normal);
    MoAnime* walk = addAnime(pack, u"walk", false);
    walk->settings.frameCount = 30;
    walk->settings.canvasSize = {640, 480};
    addAnime(pack, u"Setup", true);
    addPack(u"b.moae");
    const MoStatsRecord r = record();
    const picojson::value* packs = at(r, "moae");
    ASSERT_TRUE(packs && packs->is<picojson::array>());
    ASSERT_EQ(packs->get<picojson::array>().size(), 2u);
    EXPECT_EQ(packs->get(0).get("animeCount").serialize(), "\"2\"") << "the setup animation counts";
    // Two parts were added but three are counted: a pack's model comes with one part of type null.
    // The empty second pack shows that part alone, with a total of 1.
    EXPECT_EQ(packs->get(0).get("partsCount").serialize(), "{\"byType\":{\"normal\":\"2\",\"null\":\"1\"},\"total\":\"3\"}");
    // By name, the setup animation with its own settings.
    EXPECT_EQ(packs->get(0).get("animation").serialize(),
              "[{\"canvasH\":\"320\",\"canvasW\":\"320\",\"frameCount\":\"11\"},"
              "{\"canvasH\":\"480\",\"canvasW\":\"640\",\"frameCount\":\"30\"}]");
    EXPECT_EQ(packs->get(1).serialize(),
              "{\"animation\":[],\"animeCount\":\"0\",\"partsCount\":{\"byType\":{\"null\":\"1\"},\"total\":\"1\"}}");
    EXPECT_EQ(textAt(r, "moaeCount"), "\"2\"");
    EXPECT_EQ(textAt(r, "usedAttrs"), "[]") << "no key anywhere";
    // The mix count is 2 because only the two normal parts are counted, both with their default
    // blend mode; the null parts add nothing. The mesh object is present though empty, while bone
    // and constraint are left out.
    EXPECT_EQ(textAt(r, "parts"), "{\"blendModes\":{\"mix\":\"2\"},\"mesh\":{}}");
    EXPECT_EQ(at(r, "attributes"), nullptr);
}

TEST_F(ProjectRecordTest, BoneLengthsAreCutTowardZero) {
    // The third row tells cutting from rounding down: -4.5 gives -4, not -5. It also shows that
    // the maximum never falls below 0, since -1.2 would otherwise give -1. The minimum has no such
    // bound, as 3.2 gives 3 in the first row.
    const struct {
        const char* what;
        std::vector<float> lengths;
        const char* bone;
    } cases[] = {
        {"12.9 and 3.2", {12.9f, 3.2f}, "{\"maxBoneLength\":\"12\",\"minBoneLength\":\"3\"}"},
        {"one of 0.5", {0.5f}, "{\"maxBoneLength\":\"0\",\"minBoneLength\":\"0\"}"},
        {"-4.5 and -1.2", {-4.5f, -1.2f}, "{\"maxBoneLength\":\"0\",\"minBoneLength\":\"-4\"}"},
        {"none", {}, "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The map holds plain pointers, so clearing it alone would leak the last row's pack. The
        // deletes come first and the clear follows at once, before anything can read the freed
        // packs; without both, bones of one row would count in the next.
        for (auto& [path, pack] : project.animepacks_) delete pack;
        project.animepacks_.clear();
        MoAnimePack* pack = addPack(u"bones.moae");
        for (float length : c.lengths) addPart(pack, MoPartType::armature)->boneLength = length;
        EXPECT_EQ(textAt(record(), "parts/bone"), c.bone);
    }
}

TEST_F(ProjectRecordTest, PartSettingsOverAllPacks) {
    MoAnimePack* first = addPack(u"a.moae");
    MoAnimePack* second = addPack(u"b.moae");
    addPart(first, MoPartType::normal)->alphaBlendType = MoBlendType::add;
    MoPart* mesh = addPart(second, MoPartType::mesh);
    mesh->meshWeightStrong = 5;
    mesh->meshWeightType = 1;
    // Types other than normal and mesh have no blend mode counted.
    addPart(second, MoPartType::text)->alphaBlendType = MoBlendType::sub;
    MoPart* constraint = addPart(first, MoPartType::constraint);
    constraint->IKDepth = 4;
    constraint->IKRotationArrow = IkRotationArrow::clockwise;
    addPart(second, MoPartType::constraint)->IKDepth = 0;
    const MoStatsRecord r = record();
    // The mode add comes from the normal part in the first pack, and mix is the default of the
    // mesh part in the second. The text part's sub is absent. Weights and directions below are
    // counted the same way, keyed by value.
    EXPECT_EQ(textAt(r, "parts/blendModes"), "{\"add\":\"1\",\"mix\":\"1\"}");
    EXPECT_EQ(textAt(r, "parts/mesh"), "{\"weightStrong\":{\"5\":\"1\"},\"weightType\":{\"1\":\"1\"}}");
    EXPECT_EQ(textAt(r, "parts/constraint"),
              "{\"direction\":{\"arrowfree\":\"1\",\"clockwise\":\"1\"},\"maxIKdepth\":\"4\"}");
}

TEST_F(ProjectRecordTest, KeysOfAnyAnimationCountInUsedAttributesAndAttributes) {
    MoAnimePack* pack = addPack(u"a.moae");
    MoPart* part = addPart(pack, MoPartType::normal);
    MoAnime* setup = addAnime(pack, u"Setup", true);
    MoAnime* walk = addAnime(pack, u"walk", false);
    addKey<float>(walk, part, MoAttributeKind::POSX, 0, [](float& v) { v = 1; });
    addKey<MoPartsColorAnime>(setup, part, MoAttributeKind::PCOL, 0, [](MoPartsColorAnime& v) {
        v.target = MoColorBlendTarget::vertex;
        v.blendType = MoBlendType::mul;
    });
    addKey<MoPartsColorAnime>(walk, part, MoAttributeKind::PCOL, 3, [](MoPartsColorAnime& v) {
        v.target = MoColorBlendTarget::whole;
        v.blendType = MoBlendType::mul;
    });
    // A track without keys names no kind.
    MoPartAnime* partAnime = walk->getOrCreatePartAnime(part, -1);
    // The track is put straight into the dictionary because addKey would give it a key. If tracks
    // were counted instead of keys, ROTZ would show up in the list below.
    partAnime->attrKeyListDic_[MoAttributeKind::ROTZ] = new MoAttribute(MoAttributeKind::ROTZ, partAnime);
    {
        const MoStatsRecord r = record();
        // The list is sorted by name, not by the order of adding: POSX was added first but PCOL
        // leads. POSX appears only here, as plain positions have no entry under attributes.
        EXPECT_EQ(textAt(r, "usedAttrs"), "[\"PCOL\",\"POSX\"]");
        EXPECT_EQ(textAt(r, "attributes"),
                  "{\"partsColor\":{\"target\":{\"vertex\":\"1\",\"whole\":\"1\"},\"type\":{\"mul\":\"2\"}}}");
    }
    addKey<MoUserData>(walk, part, MoAttributeKind::USER, 0, [](MoUserData& v) {
        v.useInteger = true;
        v.useString = true;
    });
    // This second key sets no flag and so raises none of the user data counts: useIntegerCount
    // stays at 1, although the track now has two keys.
    addKey<MoUserData>(walk, part, MoAttributeKind::USER, 1, [](MoUserData&) {});
    addKey<MoColorBlendAnime>(walk, part, MoAttributeKind::VCOL, 0, [](MoColorBlendAnime& v) {
        v.target = MoColorBlendTarget::vertex;
        v.blendType = MoBlendType::screen;
    });
    const MoStatsRecord r = record();
    EXPECT_EQ(textAt(r, "usedAttrs"), "[\"PCOL\",\"POSX\",\"USER\",\"VCOL\"]");
    EXPECT_EQ(textAt(r, "attributes/userData"),
              "{\"useIntegerCount\":\"1\",\"usePointCount\":\"0\",\"useRectCount\":\"0\",\"useStringCount\":\"1\"}");
    EXPECT_EQ(textAt(r, "attributes/colorBlend"), "{\"target\":{\"vertex\":\"1\"},\"type\":{\"screen\":\"1\"}}");
}

TEST_F(ProjectRecordTest, EffectsCountTheirEmittersAndSettingsTheirFlags) {
    addEffect(u"one.moee", 1);
    addEffect(u"two.moee", 2);
    MoProjectSettings settings = project.projectSettings();
    settings.strictVer4 = true;
    settings.blendImageAsPMA = true;
    settings.opacifyOutsideCanvasFrame = false;
    settings.availableFeatures = {u"mask"};
    // The text is 256 bytes long and 253 are expected back: the 250 letters and one of the two
    // three-byte characters. A cut by bytes alone could leave part of the second character, which
    // would be invalid UTF-8.
    settings.player = UnicodeString(std::string(250, 'p')) + u"\u3042\u3042";  // 250 + 3 + 3 bytes
    // The changes above were made to a local copy and count only once it is stored here, so this
    // must come before record().
    project.settings_ = settings;
    project.animeSettings_.frameCount = 60;
    const MoStatsRecord r = record();
    EXPECT_EQ(textAt(r, "moee"), "[{\"emitterCount\":\"1\"},{\"emitterCount\":\"2\"}]");
    EXPECT_EQ(textAt(r, "moeeCount"), "\"2\"");
    EXPECT_EQ(textAt(r, "strictVer4"), "\"1\"");
    EXPECT_EQ(textAt(r, "playerId"), "\"" + std::string(250, 'p') + "\xE3\x81\x82\"") << "cut to whole characters";
    EXPECT_EQ(textAt(r, "settings/PMA/blendImageAsPMA"), "\"on\"");
    EXPECT_EQ(textAt(r, "settings/opacifyOutsideCanvasFrame"), "\"off\"");
    EXPECT_EQ(textAt(r, "settings/useMask"), "\"on\"");
    EXPECT_EQ(textAt(r, "settings/useMesh"), "\"off\"");
    EXPECT_EQ(textAt(r, "settings/newAnimation/frameCount"), "\"60\"");
}

// Fixture projects as they open from disk, in the envelope at a fixed
// time: the text a user's closing hands over, byte for byte.
TEST(ProjectRecordGoldenTest, FixtureProjectsGiveTheirGoldenTexts) {
    namespace fs = std::filesystem;
    const fs::path data = std::getenv("MOTILOOM_TEST_DATA");
    const struct {
        const char* fixture;
        const char* project;
        const char* golden;
    } cases[] = {{"project/hero", "hero.mopj", "stats/hero-project.json"},
                 {"playback/scene", "scene.mopj", "stats/scene-project.json"}};
    MoPath::createDirectory(getProductDataFolder(false));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The process id keeps test processes running at once out of each other's folder. Both
        // rows use the same name, so the folder is emptied before each copy; files of the first
        // fixture would otherwise mix with the second.
        const fs::path folder = fs::path(std::getenv("TMPDIR")) / ("fixture-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(data / c.fixture, folder, fs::copy_options::recursive);
        std::string text;
        {
            // This object has to exist before the project loads and stay until the project is
            // gone. Locals are destroyed in reverse order, so declaring it first in the block
            // gives both.
            const MoBgImage::LoadOptionSetObject bitmapOnly(1);
            MoProject project(UnicodeString((folder / c.project).string()));
            ASSERT_TRUE(moLoadFixtureProject(project));
            std::tm local{};
            local.tm_year = 2016 - 1900;
            // std::tm counts months from 0, so 4 is May, and years from 1900. The time is fixed
            // because the envelope carries it, and a running clock would never match the golden
            // text.
            local.tm_mon = 4;
            local.tm_mday = 1;
            local.tm_hour = 9;
            local.tm_min = 5;
            local.tm_sec = 7;
            text = MoStatsEnvelope("project", MoProjectRecord(project), local);
        }
        // The project was closed with the block above, so nothing of it is still using the folder.
        // Only the text, declared outside that block, lives on for the comparison.
        fs::remove_all(folder);
        // Binary mode keeps the bytes as stored. Newlines at the end of the golden file are then
        // dropped, as the produced text has none, so an editor's final newline makes no
        // difference.
        std::ifstream golden(data / c.golden, std::ios::binary);
        std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
        while (!expected.empty() && expected.back() == '\n') expected.pop_back();
        EXPECT_EQ(text, expected);
    }
}

}  // namespace
