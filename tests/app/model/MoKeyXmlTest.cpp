/*
 * Tests how keys are written to and read from XML, and what is reported when the text is wrong.
 * The fixture builds a small pack, animation and part, and publishes them through the
 * currentSerializing pointers, which the key code uses as its context. written() saves the part's
 * tracks and returns their text; read() wraps a body in a document and loads it into fresh tracks.
 * The tests go from an exact round trip through repairs, failures and cell lookup to the coding of
 * deform offsets. The last one records the outcome of reading many odd keys and the fixture
 * documents.
 */
#include "app/foundation/MoScopedValue.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoEffectAttr.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoShaderAnime.h"
#include "app/model/MoSignalAttr.h"
#include "app/model/MoUserData.h"
#include "app/model/MoVertexAnime.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include "MoModelTestUtil.h"
#include "tests/app/serialization/MoXmlReadOutcome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using K = MoAttributeKind;
using T = MoInterpolationType;

namespace {

// Opened in binary mode so line ends reach the byte comparison unchanged. A file that cannot be
// opened gives an empty string, which is why callers that need the content check for that.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Without the environment variable the path is relative, so the tests must then be run from the
// directory that contains tests/data.
std::string dataFile(const std::string& name) {
    const char* root = std::getenv("MOTILOOM_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/model/" + name;
}

// A pack being written or read, with one animation of one part and one cell
// map (index 0) holding the cell "arm".
class MoKeyXmlTest : public ::testing::Test {
protected:
    MoKeyXmlTest() {
        // The process id and the test name keep parallel runs and other tests of this fixture from
        // sharing a file.
        path_ = (std::filesystem::temp_directory_path() /
                 ("mo-keyxml-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml"))
                    .string();
        cellMap.path = u"maps/hero.moce";
        arm->name = u"arm";
        cellMap.addCell(arm, nullptr);
        scene.pack.path = u"anims/hero.moae";
        // The two members are inverse views and must agree: writing turns a map into its index
        // through cellMapIndexes_, and reading turns the index back into a map through cellMaps_.
        scene.pack.cellMapIndexes_[&cellMap] = 0;
        scene.pack.cellMaps_ = {&cellMap};
        scene.walk->name = u"Walk";
        // These are globals pointing into this fixture, so the destructor sets them back to null;
        // otherwise the next test would find pointers to destroyed objects.
        MoAnimePack::currentSerializing = &scene.pack;
        MoAnime::currentSerializing = scene.walk;
        MoPartAnime::currentSerializing = partAnime();
    }
    ~MoKeyXmlTest() override {
        MoAnimePack::currentSerializing = nullptr;
        MoAnime::currentSerializing = nullptr;
        MoPartAnime::currentSerializing = nullptr;
        std::filesystem::remove(path_);
    }

    MoPartAnime* partAnime() { return scene.walk->anime(&scene.part); }

    // Puts a new key into the walk animation's track of that kind and returns it, so that a test
    // can still set the curve after the key has been added.
    template <typename V>
    MoKeyframe* add(K kind, int time, V value, T type = T::none) {
        MoKeyframe* key = moMakeKey(kind, time, value, type);
        scene.track(scene.walk, kind)->addKeyframe(key);
        return key;
    }

    // The attribute elements of the tracks as written, from the first one
    // to the end of the root element.
    std::string written() {
        // Tracks are saved in the order of the table, not the order in which the test added them.
        MoXmlOutputArchive archive{UnicodeString(path_)};
        archive.createRootElement(u"MoTest", u"", u"1.00.00", u"");
        for (const auto& [kind, track] : partAnime()->attrKeyListDic_)
            archive.save(makeXmlNameValue(u"attribute", *track));
        EXPECT_TRUE(archive.saveDocument());
        const std::string text = readFile(path_);
        // Cuts off the declaration and the root's own tag and header, so the fixture text does not
        // depend on them. With no track written, the whole text is returned.
        const auto begin = text.find("\t<attribute");
        return begin == std::string::npos ? text : text.substr(begin);
    }

    // Reads the attribute elements of a body into fresh tracks (kind CELL, as
    // the part-animation reader makes them); false when a track read failed.
    bool read(const std::string& body, std::vector<std::unique_ptr<MoAttribute>>* tracks) {
        // The opening root tag is supplied here but not the closing one, so a body must end with
        // </MoTest>. The stream is a temporary, so the file is closed before loadDocument opens
        // it.
        std::ofstream(path_, std::ios::binary) << "<?xml version=\"1.0\"?>\n<MoTest>\n" << body;
        MoXmlInputArchive archive;
        // Messages about absent values are switched off, because the tests count log lines and
        // leave out many elements deliberately.
        archive.logMissingValues = false;
        if (!archive.loadDocument(UnicodeString(path_)) || !archive.readRootElement(nullptr, nullptr, nullptr, nullptr))
            return false;
        bool ok = true;
        for (int i = 0; i < archive.childCount(); ++i) {
            auto track = std::make_unique<MoAttribute>(K::CELL, partAnime());
            const auto previous = archive.enterElement(i);
            // load stands on the left of && so that later tracks are still read after one has
            // failed.
            ok = track->load(archive, 0) && ok;
            archive.popNode(previous);
            // A track that failed is handed over as well, so tests can look at the keys read
            // before the failure.
            tracks->push_back(std::move(track));
        }
        return ok;
    }

    MoTestScene scene;
    MoCellMap cellMap;
    MoCell* arm = new MoCell();
    std::string path_;
};

} // namespace

TEST_F(MoKeyXmlTest, EveryValueTypeRoundTripsByteForByte) {
    add(K::CELL, 0, MoCellRef(arm));
    add(K::POSX, 2, 1.5f, T::linear);
    // The default curve has endT at -1, which is checked after reading. The hermite key next to it
    // has four different values, so swapped curve fields would show.
    MoKeyframe* bezier = add(K::POSY, 0, -0.25f, T::bezier);
    bezier->SetDefaultCurveParameter();
    MoKeyframe* hermite = add(K::ROTZ, 4, 90.0f, T::hermite);
    hermite->curve.startT = 2, hermite->curve.startV = 0.5f, hermite->curve.endT = -1.5f, hermite->curve.endV = 3;
    add(K::PRIO, 1, -3, T::acceleration);
    add(K::HIDE, 0, true);

    MoPartsColorAnime pcol;
    pcol.target = MoColorBlendTarget::vertex;
    // The red channel differs per corner, 00, 10, 20 and 30, and one rate is changed, so corners
    // written in the wrong order change the text.
    for (int i = 0; i < 4; ++i) pcol.colors[i].rgba = {static_cast<unsigned char>(0x10 * i), 0x20, 0x30, 0xFF};
    pcol.colors[3].rate = 0.5f;
    add(K::PCOL, 0, pcol, T::deceleration);
    MoColorBlendAnime vcol;
    vcol.blendType = MoBlendType::screen;
    vcol.color.rgba = {0xAB, 0xCD, 0xEF, 0x80};
    add(K::VCOL, 0, vcol);
    MoShaderAnime shader;
    shader.id = u"glow";
    shader.param = {0.5f, 1, 0, -2};
    add(K::SHDR, 0, shader);
    MoVertexAnime vertex;
    vertex.offsets[1] = MoVector2(1.5f, -2);
    add(K::VERT, 3, vertex);
    MoUserData user;
    user.useInteger = user.useString = true;
    user.integer = 42;
    user.string = u"hello";
    add(K::USER, 0, user);
    MoSignalAttr signal;
    MoSignalCommand command;
    command.commandId = u"jump";
    command.note = u"up";
    // Covers an index, a float and a parameter left at its default type with no value set, so the
    // three forms are all in the text.
    MoSignalParam index, floating, none;
    index.paramId = u"target", index.type = MoSignalParamType::index, index.setInt(3);
    floating.paramId = u"height", floating.type = MoSignalParamType::floating, floating.setFloat(2.5f);
    none.paramId = u"flag";
    command.params = {index, floating, none};
    signal.commands = {command};
    add(K::SIGN, 0, signal);
    MoInstanceAttr instance;
    instance.pingpong = true;
    instance.loopNum = 3;
    instance.startLabel = u"intro";
    instance.speed = 0.5f;
    add(K::IPRM, 0, instance);
    MoEffectAttr effect;
    effect.startTime = 5;
    effect.independent = true;
    add(K::EFCT, 0, effect);
    MoDeformAttr deform;
    // Only the middle offset is nonzero, which exercises the sparse form: the vertex count and the
    // changed entries are stored, not the full list.
    deform.offsets = {MoVector2(), MoVector2(1.5f, -2), MoVector2()};
    add(K::DEFM, 0, deform);

    const std::string expected = readFile(dataFile("keys.xml"));
    // An unreadable fixture gives an empty string. Stopping here reports that directly instead of
    // as a long text difference.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(written(), expected);

    // Read back into the part animation, the same text comes out again.
    std::vector<std::unique_ptr<MoAttribute>> tracks;
    MoLogRecorder log;
    ASSERT_TRUE(read(expected, &tracks));
    // The message calls front() on the list, which is valid because the streamed part runs only
    // when the check fails, and then there is at least one line.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
    ASSERT_EQ(tracks.size(), 15u);
    for (auto& track : tracks) {
        // The originals are still in the part animation, as read() fills separate tracks. They are
        // therefore compared before clear() below removes them.
        const MoKeyframe* original = scene.track(scene.walk, track->kind)->firstKeyframe();
        const MoKeyframe* copy = track->firstKeyframe();
        ASSERT_TRUE(copy) << toString(track->kind);
        EXPECT_EQ(copy->time, original->time);
        EXPECT_EQ(copy->ipType, original->ipType);
        EXPECT_TRUE(*copy->value == *original->value) << toString(track->kind);
    }
    // The reference must lead to the same cell object, not merely to a cell with an equal name.
    EXPECT_EQ(tracks[0]->firstKeyframe()->value->get<MoCellRef>().getCell(), arm);
    EXPECT_EQ(tracks[2]->firstKeyframe()->curve.endT, -1.0f);
    partAnime()->clear();
    for (auto& track : tracks) {
        // The kind is copied out first: in an assignment the right side is evaluated before the
        // left, so after release() the pointer would be null when the subscript asked for the
        // kind.
        const K kind = track->kind;
        partAnime()->attrKeyListDic_[kind] = track.release();
    }
    EXPECT_EQ(written(), expected);
}

TEST_F(MoKeyXmlTest, ReaderRepairsWhatItCan) {
    std::vector<std::unique_ptr<MoAttribute>> tracks;
    MoLogRecorder log;
    ASSERT_TRUE(read("<attribute tag=\"XXXX\"><key time=\"0\"><value>1</value></key></attribute>"
                     "<attribute tag=\"POSX\">"
                     "<key time=\"20\"><value>1</value></key>"
                     "<key time=\"19\" ipType=\"wobble\"><value>2</value></key>"
                     "<key time=\"-2\" ipType=\"bezier\"><value>3</value></key>"
                     "<frame><value>4</value></frame>"
                     "<key time=\"19\"><value>5</value></key>"
                     "</attribute>"
                     "<attribute tag=\"HIDE\"><key time=\"1\" ipType=\"linear\"><curve>1 2 3 4</curve>"
                     "<value>7</value></key></attribute></MoTest>",
                     &tracks));
    // Reading raises this flag on the pack, since what is now in memory no longer matches the
    // file.
    EXPECT_TRUE(scene.pack.modifiedOnLoad);
    // An unknown tag does not fail the read: the track stays in the list with the invalid kind,
    // and its key is dropped.
    EXPECT_EQ(tracks[0]->kind, K::invalid);
    EXPECT_TRUE(tracks[0]->keyframeDic_.empty());
    EXPECT_EQ(log.count(MoLogLevel::warning, u"Not found attrTrait:XXXX"), 1);
    EXPECT_EQ(log.count(MoLogLevel::warning, u"WarningInvalidAttributeFound"), 1);

    const MoAttribute& posx = *tracks[1];
    std::vector<int> frames;
    for (const auto& [time, key] : posx.keyframeDic_) frames.push_back(time);
    // Five keys leave three. The key at 20 is out of range, the second key at 19 is a duplicate,
    // and the element without a time lands on frame 0. The key at -2 stays, so a negative frame is
    // not out of range.
    EXPECT_EQ(frames, (std::vector<int>{-2, 0, 19}));
    EXPECT_EQ(log.count(MoLogLevel::warning,
                        u"Out of range key was eliminated at 20 in anims/hero.moae:Walk part:body attribute:POSX"),
              1);
    EXPECT_EQ(log.count(MoLogLevel::warning, u"Unknown enum string: wobble"), 1);
    EXPECT_EQ(posx.findKeyframe(19)->ipType, T::none);
    EXPECT_EQ(posx.findKeyframe(19)->value->get<float>(), 2.0f);   // the first key at a frame stays
    EXPECT_EQ(log.count(MoLogLevel::error, u"must be empty->key"), 1);
    const MoKeyframe* bezier = posx.findKeyframe(-2);
    EXPECT_EQ(bezier->ipType, T::bezier);
    // A bezier key without a curve element reads as zeros, not as the default curve, whose endT is
    // -1.
    EXPECT_EQ(bezier->curve.startT, 0.0f);
    EXPECT_EQ(bezier->curve.endT, 0.0f);
    EXPECT_EQ(posx.findKeyframe(0)->value->get<float>(), 4.0f);   // read by position, no time

    const MoKeyframe* hide = tracks[2]->findKeyframe(1);
    // HIDE does not interpolate, so linear falls back to none with a warning. The value 7 is still
    // read, as true.
    EXPECT_EQ(hide->ipType, T::none);
    EXPECT_TRUE(hide->value->get<bool>());
    EXPECT_EQ(log.count(MoLogLevel::warning, u"UnexpectedIpTypeForAttrFound"), 1);
}

// A key read with no track being read has no kind: its value takes the
// invalid record's type, and each question to the kind's record (the value
// type, then whether it interpolates) reports the kind, as it always has.
TEST_F(MoKeyXmlTest, AKeyReadWithoutATrackReportsItsKindAtEachQuestion) {
    std::ofstream(path_, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<MoTest><key time=\"1\" ipType=\"linear\"><value>3</value></key></MoTest>";
    MoXmlInputArchive archive;
    ASSERT_TRUE(archive.loadDocument(UnicodeString(path_)) &&
                archive.readRootElement(nullptr, nullptr, nullptr, nullptr));
    MoLogRecorder log;
    const auto previous = archive.enterElement(0);
    // A bare key on the stack, with MoAttribute::currentSerializing not set by this test, so there
    // is no track to take a kind from.
    MoKeyframe key;
    EXPECT_TRUE(key.load(archive, 0));
    archive.popNode(previous);
    ASSERT_NE(key.value.get(), nullptr);
    EXPECT_EQ(key.value->get<int>(), 3);
    // The linear type is kept here, whereas the HIDE key in the test above loses it.
    EXPECT_EQ(key.ipType, T::linear);
    EXPECT_EQ(log.count(MoLogLevel::error, u"out of range->kind=-1 is out of 0~47"), 2);
}

TEST_F(MoKeyXmlTest, AKeyThatCannotBeReadEndsTheTrack) {
    struct Case { const char* body; int keptKeys; const char* error; };
    // In the first case the second key has no value: the first key stays and the third, though
    // well formed, is not read. The other two give two colours and three offsets where four
    // corners are needed, so their one key is not kept.
    const Case cases[] = {
        {"<attribute tag=\"POSX\"><key time=\"1\"><value>1</value></key><key time=\"2\"/>"
         "<key time=\"3\"><value>3</value></key></attribute>",
         1, "Failed to read key: count:1"},
        {"<attribute tag=\"VCOL\"><key time=\"1\"><value><target>vertex</target><LT/><RT/></value></key>"
         "</attribute>",
         0, "Less number of colors in color blend anime."},
        {"<attribute tag=\"VERT\"><key time=\"1\"><value><LT>1 1</LT><RT>1 1</RT><LB>1 1</LB></value></key>"
         "</attribute>",
         0, "Less number of offsets in vertex anime."},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<MoAttribute>> tracks;
        MoLogRecorder log;
        EXPECT_FALSE(read(std::string(c.body) + "</MoTest>", &tracks)) << c.body;
        // Indexing the first track is valid after a failed read because read() hands over failed
        // tracks too.
        EXPECT_EQ(static_cast<int>(tracks[0]->keyframeDic_.size()), c.keptKeys) << c.body;
        EXPECT_EQ(log.count(MoLogLevel::error, UnicodeString(c.error)), 1) << c.body;
    }
}

TEST_F(MoKeyXmlTest, CellReferencesResolveThroughThePackBeingRead) {
    MoCellMap unread;
    unread.loadFailed = true;
    // A null message means the read must log nothing. That is separate from resolved: a value
    // meaning no cell at all is quiet and still gives no cell.
    struct Case { const char* value; std::vector<MoCellMap*> maps; const char* message; bool resolved; };
    // The failures follow the lookup step by step: the id must lie inside the list, the slot must
    // hold a map, the map must have loaded, and it must contain the name. A missing mapId behaves
    // like -1, an id outside the list.
    const Case cases[] = {
        {"<mapId>0</mapId><name>arm</name>", {&cellMap}, nullptr, true},
        {"<mapId>-1</mapId><name>arm</name>", {&cellMap}, "CellMapIdIsOutOflist", false},
        {"<name>arm</name>", {&cellMap}, "CellMapIdIsOutOflist", false},
        {"<mapId>1</mapId><name>arm</name>", {&cellMap}, "CellMapIdIsOutOflist", false},
        {"<mapId>0</mapId><name>arm</name>", {nullptr}, "CellMapFileDoesNotExist", false},
        {"<mapId>0</mapId><name>arm</name>", {&unread}, "CellMapIsNotLoaded", false},
        {"<mapId>0</mapId><name>leg</name>", {&cellMap}, "CellNotFound", false},
        {"<mapId>0</mapId>", {&cellMap}, "CellNotFound", false},
        // The no-cell value, as written now and by earlier versions.
        {"", {&cellMap}, nullptr, false},
        {"<mapId>-1</mapId><name></name>", {&cellMap}, nullptr, false},
        {"<mapId>-1</mapId><name />", {}, nullptr, false},
    };
    for (const Case& c : cases) {
        // Replacing the list alone is enough, since reading goes from index to map and does not
        // use cellMapIndexes_.
        scene.pack.cellMaps_ = c.maps;
        std::vector<std::unique_ptr<MoAttribute>> tracks;
        MoLogRecorder log;
        // A reference that cannot be resolved is no read failure: the key is kept and the problem
        // shows up in the log alone.
        ASSERT_TRUE(read(std::string("<attribute tag=\"CELL\"><key time=\"3\"><value>") + c.value +
                             "</value></key></attribute></MoTest>",
                         &tracks));
        const MoCellRef& ref = tracks[0]->findKeyframe(3)->value->get<MoCellRef>();
        EXPECT_EQ(ref.getCell() == arm, c.resolved) << c.value;
        if (c.message) {
            EXPECT_EQ(log.count(MoLogLevel::error, UnicodeString(c.message)), 1) << c.value;
        } else {
            EXPECT_TRUE(log.lines.empty()) << c.value;
        }
    }
    // The reading tools that work outside a project check nothing.
    gIgnoreCellmapValidationInCellAnimeLoader = true;
    std::vector<std::unique_ptr<MoAttribute>> tracks;
    MoLogRecorder log;
    read("<attribute tag=\"CELL\"><key time=\"3\"><value><mapId>7</mapId><name>x</name></value></key>"
         "</attribute></MoTest>",
         &tracks);
    // Switched back right after the read, because the flag is global and would change the cell
    // lookups of later tests.
    gIgnoreCellmapValidationInCellAnimeLoader = false;
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(tracks[0]->findKeyframe(3)->value->get<MoCellRef>().mapId, 7);

    // Writing refreshes the map index and name from a live cell.
    MoCellRef ref(arm);
    // The stored id and the name are both out of date on purpose. The output must have id 0, from
    // the pack's index of the cell's map, and the cell's current name.
    ref.mapId = 5;
    arm->name = u"upper arm";
    add(K::CELL, 0, ref);
    EXPECT_NE(written().find("<mapId>0</mapId>\n\t\t\t\t<name>upper arm</name>"), std::string::npos);
}

// A key that shows no cell names no map that does not exist; it reads back
// without a message, and a reference that could not be resolved keeps the
// map id and name it was read with.
TEST_F(MoKeyXmlTest, AKeyWithoutACellWritesNoMapIdAndReadsBackQuietly) {
    add(K::CELL, 3, MoCellRef());
    MoCellRef unresolved;
    // Id and name are set but there is no cell pointer, the state a failed lookup leaves behind.
    // Saving must not lose these two, or the reference could not be resolved later.
    unresolved.mapId = 0;
    unresolved.name = u"leg";
    add(K::CELL, 5, unresolved);
    const std::string text = written();
    EXPECT_EQ(text.find("<mapId>-1</mapId>"), std::string::npos) << text;
    EXPECT_NE(text.find("<mapId>0</mapId>\n\t\t\t\t<name>leg</name>"), std::string::npos) << text;

    std::vector<std::unique_ptr<MoAttribute>> tracks;
    MoLogRecorder log;
    ASSERT_TRUE(read(text, &tracks));
    ASSERT_EQ(tracks.size(), 1u);
    const MoKeyframe* none = tracks[0]->findKeyframe(3);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->value->get<MoCellRef>().getCell(), nullptr);
    EXPECT_EQ(none->value->get<MoCellRef>().mapId, -1);
    const MoKeyframe* leg = tracks[0]->findKeyframe(5);
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(leg->value->get<MoCellRef>().mapId, 0);
    EXPECT_EQ(log.count(MoLogLevel::error, u"CellNotFound"), 1);
    // Together with the count above this shows that the leg key produced the single message and
    // the key without a cell produced none.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(MoKeyXmlTest, RecordReadersKeepOrResetFieldsAsTheirFormsSay) {
    std::vector<std::unique_ptr<MoAttribute>> tracks;
    // The keys have no time and the elements give just some of their fields, so the checks below
    // show what a fresh record holds where the text is silent. The unknown element is passed over
    // without failing the read.
    ASSERT_TRUE(read("<attribute tag=\"IPRM\"><key><value><loopNum>2</loopNum><unknown/></value></key></attribute>"
                     "<attribute tag=\"EFCT\"><key><value><startTime>4</startTime></value></key></attribute>"
                     "<attribute tag=\"USER\"><key><value><string>s</string></value></key></attribute>"
                     "<attribute tag=\"SIGN\"><key><value><commands/></value></key></attribute>"
                     "<attribute tag=\"DEFM\"><key><value><vsize>2</vsize><vchg>1 0 0.004 0 </vchg></value>"
                     "</key></attribute></MoTest>",
                     &tracks));
    const MoInstanceAttr& instance = tracks[0]->firstKeyframe()->value->get<MoInstanceAttr>();
    EXPECT_EQ(instance.loopNum, 2);
    EXPECT_EQ(instance.startLabel, UnicodeString(u"top"));
    EXPECT_EQ(instance.endLabel, UnicodeString(u"end"));
    EXPECT_EQ(instance.speed, 1.0f);
    const MoEffectAttr& effect = tracks[1]->firstKeyframe()->value->get<MoEffectAttr>();
    EXPECT_EQ(effect.startTime, 4);
    EXPECT_EQ(effect.speed, 1.0f);
    const MoUserData& user = tracks[2]->firstKeyframe()->value->get<MoUserData>();
    // The presence of an element sets its flag: string alone is given, so the integer, point and
    // rect flags stay off.
    EXPECT_TRUE(user.useString);
    EXPECT_FALSE(user.useInteger || user.usePoint || user.useRect);
    EXPECT_TRUE(tracks[3]->firstKeyframe()->value->get<MoSignalAttr>().commands.empty());
    const MoDeformAttr& deform = tracks[4]->firstKeyframe()->value->get<MoDeformAttr>();
    // The text reads as one entry, for index 0, with x 0.004 and y 0. vsize fixes the length at
    // two, so the second offset exists and is not mentioned in vchg.
    ASSERT_EQ(deform.offsets.size(), 2u);
    EXPECT_EQ(deform.offsets[0].x, 0.004f);

    // Offsets keep two decimals in the file.
    MoDeformAttr small;
    small.offsets = {MoVector2(0.004f, 0)};
    // An entry is chosen by its unrounded value: 0.004 is not zero, so it is listed, though its
    // digits come out as 0.00. A saved and reloaded offset of this size becomes zero.
    EXPECT_EQ(DeformEncoder(small.offsets), UnicodeString(u"1 0 0.00 0.00 "));
    // With no offset to list, the text is the count 0 and its trailing space.
    EXPECT_EQ(DeformEncoder({MoVector2(), MoVector2()}), UnicodeString(u"0 "));
}

TEST_F(MoKeyXmlTest, MalformedDeformTextsNeverWriteOutsideTheList) {
    // vsize gives the list length, vchg a count followed by index, x, y entries. xs holds the
    // expected x values, so its size also checks the length.
    struct Case { const char* vsize; const char* vchg; std::vector<float> xs; };
    // Index 99 or 3 in a list of three is ignored. A negative index or a non-number ends the
    // parse, so the valid entry after -1 is lost too. In "3 0 1 1 2 4 " the first entry is
    // applied, and the second, which lacks its y, is not. A negative vsize gives an empty list.
    const Case cases[] = {
        {"3", "1 99 5 5 ", {0, 0, 0}},
        {"3", "2 0 1 1 3 2 2 ", {1, 0, 0}},
        {"3", "2 -1 1 1 0 2 2 ", {0, 0, 0}},
        {"3", "3 0 1 1 2 4 ", {1, 0, 0}},
        {"3", "2 0 x 1 1 2 2 ", {0, 0, 0}},
        {"2", "9", {0, 0}},
        {"-4", "1 0 1 1 ", {}},
        {"0", "", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<MoAttribute>> tracks;
        ASSERT_TRUE(read(std::string("<attribute tag=\"DEFM\"><key><value><vsize>") + c.vsize + "</vsize><vchg>" +
                             c.vchg + "</vchg></value></key></attribute></MoTest>",
                         &tracks));
        std::vector<float> xs;
        for (const MoVector2& v : tracks[0]->firstKeyframe()->value->get<MoDeformAttr>().offsets) xs.push_back(v.x);
        EXPECT_EQ(xs, c.xs) << c.vchg;
    }
    MoLogRecorder log;
    std::vector<std::unique_ptr<MoAttribute>> tracks;
    // The count is the largest 32-bit int. It is cut to kMaxVertexCount with a warning, so a short
    // text cannot demand a list of that size, and the key still reads successfully.
    ASSERT_TRUE(read("<attribute tag=\"DEFM\"><key><value><vsize>2147483647</vsize><vchg>0 </vchg></value></key>"
                     "</attribute></MoTest>",
                     &tracks));
    EXPECT_EQ(tracks[0]->firstKeyframe()->value->get<MoDeformAttr>().offsets.size(),
              static_cast<std::size_t>(MoDeformAttr::kMaxVertexCount));
    EXPECT_EQ(log.count(MoLogLevel::warning, u"Deform vertex count 2147483647 is over the limit"), 1);
}

namespace {

// Everything a key read gives: result, fields and value.
std::string keyReadResult(MoXmlInputArchive& archive, int index) {
    return moXmlReadOutcome(archive, index, [&] {
        // A fresh key per read, so fields the element leaves out show their defaults and not
        // values from the key before. The fields are printed even when the load fails, which
        // records how far it got.
        MoKeyframe key;
        const bool ok = key.load(archive, 0);
        const MoCurve& c = key.curve;
        return (ok ? "ok " : "failed ") + key.ToString().ToUtf8() + std::to_string(c.startT) + " " +
               std::to_string(c.startV) + " " + std::to_string(c.endT) + " " + std::to_string(c.endV) +
               (c.syncStartEnd ? " sync" : "");
    });
}

// The read of every key element of the document; attribute elements name
// the track kind the keys are read for.
void collectKeyReads(MoXmlInputArchive& archive, MoAttributeKind kind, std::string& out) {
    for (int i = 0; i < archive.childCount(); ++i) {
        const UnicodeString name = archive.childName(i);
        if (name == u"key") {
            // The key is read by its index from the parent, without being entered here, and gives
            // one record followed by a line break.
            out += keyReadResult(archive, i) + "\n";
            continue;
        }
        const auto previous = archive.enterElement(i);
        // A child that cannot be entered is skipped. popNode must not run for it, as there is no
        // position to go back to.
        if (!previous) continue;
        // The kind is inherited from the parent, so wrapper elements between an attribute and its
        // keys do not change it. An attribute without a readable tag keeps the inherited kind as
        // well.
        MoAttributeKind childKind = kind;
        const char* tag = nullptr;
        if (name == u"attribute" && archive.readTreeText(u"tag", true, tag)) nameToEnumUtf8(&childKind, tag);
        MoAttribute track(childKind, nullptr);
        // The key reader takes its kind from this global. The scoped value puts the previous track
        // back at the end of the pass, so after the recursion the outer level has its own track
        // again and no pointer to this local one remains.
        MoScopedValue<MoAttribute*> reading(&MoAttribute::currentSerializing, &track);
        collectKeyReads(archive, childKind, out);
        archive.popNode(previous);
    }
}

} // namespace

// The odd keys cover repeated attributes and elements, names in the wrong case, empty and padded
// numbers, and text between elements. Two numbers do not fit their types: 2147483648 is one more
// than the largest int, and 1e40 is beyond the largest float.
TEST_F(MoKeyXmlTest, ReadsOfOddKeysAndTheFixturesAsRecorded) {
    // The written keys (to the end of the root element) follow.
    const std::string odd =
        "<attribute tag=\"POSX\">"
        "<key time=\"3\" ipType=\"linear\"><value>1.25</value></key>"
        "<key ipType=\"hermite\" time=\"4\"><value>-0.5</value><curve syncStartEnd=\"0\">1 2 3 4</curve></key>"
        "<key time=\"5\" time=\"6\" ipType=\"bezier\" ipType=\"linear\"><curve>1 2</curve><curve>5 6 7 8</curve>"
        "<value>2</value><value>3</value></key>"
        "<key time=\"\" ipType=\"\"><value></value></key>"
        "<key time=\" 7\" ipType=\"wobble\"><value/></key>"
        "<key Time=\"8\" iptype=\"linear\" curve=\"1\"><Value>9</Value></key>"
        "<key time=\"9\" ipType=\"bezier\"><value>1e40</value></key>"
        "<key time=\"10\" \xC3\xA9=\"x\"><value>  1.5 </value><other/></key>"
        "<key time=\"11\" ipType=\"linear\"><value><inner>4</inner>5</value></key>"
        "<key time=\"12\">text<value>0x10</value></key>"
        "<key time=\"13\" ipType=\"none\"><value>nan</value></key>"
        "<key time=\"2147483648\"><value>1</value></key>"
        "<key/>"
        "</attribute>"
        "<attribute tag=\"HIDE\"><key time=\"1\" ipType=\"linear\"><value>true</value></key>"
        "<key time=\"2\"><value>2</value></key></attribute>"
        "<attribute tag=\"CELL\"><key time=\"0\"><value><mapId>0</mapId><name>arm</name></value></key>"
        "<key time=\"1\"><value><name>leg</name></value></key><key time=\"2\"><value/></key></attribute>"
        "<attribute tag=\"VERT\"><key time=\"1\" ipType=\"linear\"><value><LT>1 1</LT><RT>2 2</RT><LB>3 3</LB>"
        "<RB>4 4</RB></value></key><key time=\"2\"><value><LT>1 1</LT></value></key></attribute>"
        "<attribute tag=\"USER\"><key time=\"1\"><value><integer>3</integer></value></key></attribute>"
        "<attribute tag=\"XXXX\"><key time=\"1\"><value>1</value></key></attribute>";
    // The text from keys.xml comes last because it brings the closing root tag that the odd keys
    // lack. Collection starts with the invalid kind, which holds until an attribute element names
    // another.
    moCheckReadsOver("/model/reads/keys.txt", path_,
                     "<?xml version=\"1.0\"?>\n<MoTest>" + odd + readFile(dataFile("keys.xml")),
                     {"/model/anipack/hero.moae", "/project/hero/anime/hero.moae", "/project/hero/anime/villain.moae",
                      "/playback/scene/anime/scene.moae", "/playback/pivots/anime/pivots.moae"},
                     [](MoXmlInputArchive& archive, std::string& out) { collectKeyReads(archive, K::invalid, out); });
}
