/*
 * Reads, writes and resolves effect documents, with small XML texts built by helper functions and
 * loaded through a temporary folder. A load either yields a linked node tree or fails with a
 * message and leaves the default tree of root, emitter and particle in place. Later tests work
 * with a project: opening an effect looks up the cells its emitters name, may ask to load a
 * missing map, and logs what stays unresolved. The last ones search animation packs for parts that
 * show an effect, and load a whole project with one unreadable effect in it.
 */
#include "app/editing/MoController.h"
#include "app/effects/MoEffectElements.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoUnicode.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "tests/app/foundation/MoLogRecorder.h"
#include "tests/app/foundation/MoTestTexts.h"

#include "tests/app/effects/MoEffectTestUtil.h"

#include <filesystem>
#include <vector>

namespace {

class MoEffectFileTest : public ::testing::Test {
protected:
    // Supplies the element prototypes that reading a behaviour needs; one test takes them away for
    // a while and puts them back.
    MoEffectRegistryScope registry;
    MoTestTexts texts;
    // Records message requests so that tests can count them. Its standing answer is OK, which does
    // not count as agreement to a yes or no question; a test that wants Yes queues it.
    MoRecordingMessagePresenter presenter{MoQueryResult::OK};
    MoTestFolder folder;
};

} // namespace

TEST_F(MoEffectFileTest, NewDocumentIsWrittenAsTheFixtureAndRoundTrips) {
    MoEffectFile document;
    // The fixture is compared byte for byte, so any change to the written format, even in white
    // space, shows up here.
    const std::string expected = moReadFile(moEffectTestData("new.moee"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(moSavedEffect(document, folder, "new.moee"), expected);

    auto reread = moLoadedEffect(expected, folder, "again.moee");
    ASSERT_TRUE(reread);
    // Saving what was just read must give the same bytes, which shows that nothing is lost or
    // added on the way through the reader.
    EXPECT_EQ(moSavedEffect(*reread, folder, "again.moee"), expected);
    EXPECT_TRUE(presenter.requests().empty());
}

namespace {

// Wraps the given text in a whole document. The root name is a parameter so that a test can build
// a file of another kind.
std::string effectFile(const std::string& effectData, const std::string& root = "MotiloomEffect") {
    return "<?xml version=\"1.0\"?>\n<" + root + " version=\"2.00.00\"><effectData>" + effectData + "</effectData></" +
           root + ">";
}

// Builds one node element. A parentIndex refers to the arrayIndex of another node, with -1 for
// none. The texts are inserted without escaping, and more can carry further child elements.
std::string node(const std::string& name, const std::string& type, int arrayIndex, int parentIndex,
                 const std::string& more = "") {
    return "<node><name>" + name + "</name><type>" + type + "</type><arrayIndex>" + std::to_string(arrayIndex) +
           "</arrayIndex><parentIndex>" + std::to_string(parentIndex) + "</parentIndex>" + more + "</node>";
}

// Reads the node list as it stands. Where the tree did not come from a node list in a file, the
// tests call updateNodeList first.
std::vector<std::string> names(MoEffectModel& model) {
    std::vector<std::string> out;
    for (MoEffectNode* n : model.getNodeList()) out.push_back(toUtf8String(n->name));
    return out;
}

} // namespace

TEST_F(MoEffectFileTest, WrongRootsAndBrokenNodeListsFailWithTheUnknownFileMessage) {
    const std::string root = node("R", "Root", 0, -1);
    struct Case {
        const char* name;
        std::string content;
    };
    // A valid list starts with a Root that has no parent, and each later node names a parent with
    // a smaller index. Node 1 with parent 7 points outside the list, with parent 1 at itself, and
    // with parent 2 at a node that comes after it; each of these must fail the load.
    const Case cases[] = {
        {"cell map root", effectFile("<nodeList>" + root + "</nodeList>", "MotiloomCellMap")},
        {"no node list", effectFile("<fps>12</fps>")},
        {"empty node list", effectFile("<nodeList/>")},
        {"first node not a root", effectFile("<nodeList>" + node("E", "Emmiter", 0, -1) + "</nodeList>")},
        {"parent out of range", effectFile("<nodeList>" + root + node("E", "Emmiter", 1, 7) + "</nodeList>")},
        {"parent is itself", effectFile("<nodeList>" + root + node("E", "Emmiter", 1, 1) + "</nodeList>")},
        {"parent ahead", effectFile("<nodeList>" + root + node("E", "Emmiter", 1, 2) + node("P", "Particle", 2, 0) +
                                    "</nodeList>")},
        {"second node without parent", effectFile("<nodeList>" + root + node("E", "Emmiter", 1, -1) + "</nodeList>")},
        {"root with a parent", effectFile("<nodeList>" + node("R", "Root", 0, 0) + "</nodeList>")},
    };
    for (const Case& c : cases) {
        // Requests pile up in the presenter over the loop, so each case checks that exactly one
        // was added to the number before it.
        const std::size_t before = presenter.requests().size();
        moWriteFile(folder.file("bad.moee"), c.content);
        MoEffectFile document;
        EXPECT_FALSE(document.loadFromFile(folder.path("bad.moee"))) << c.name;
        ASSERT_EQ(presenter.requests().size(), before + 1) << c.name;
        EXPECT_EQ(presenter.requests().back().textId, u"Message_ErrorFileUnknownType") << c.name;
        // The document keeps a whole tree.
        document.effectData->updateNodeList();
        // A failed read must not leave a half-built tree behind: the nodes are those of a new
        // document, whose root has an empty name.
        EXPECT_EQ(names(*document.effectData), (std::vector<std::string>{"", "Emitter_1", "Particle_1"})) << c.name;
        // The refused file itself must not be rewritten.
        EXPECT_EQ(moReadFile(folder.file("bad.moee")), c.content) << c.name;
    }
}

TEST_F(MoEffectFileTest, NodesAreLinkedInArrayIndexOrderAndSettingsGetTheirDefaults) {
    // The nodes stand out of order on purpose. Sorted by arrayIndex they give R, A, P1, B, P2 with
    // the parents -1, 0, 1, 0, 3, so P2 hangs under B at index 3. X has a type that is not known
    // and is dropped without failing the load.
    const std::string list =
        node("P2", "Particle", 4, 3) + node("B", "Emmiter", 3, 0, "<visible>0</visible>") + node("R", "Root", 0, -1) +
        node("X", "Unknown", 9, 0) + node("A", "Emmiter", 1, 0) + node("P1", "Particle", 2, 1);
    // An older file: no layoutScaleX, and only B says whether it is shown.
    auto document = moLoadedEffect(effectFile("<fps>0</fps><layoutScaleY>50</layoutScaleY>"
                                              "<nodeList>" + list + "</nodeList>"),
                                   folder);
    ASSERT_TRUE(document);
    MoEffectModel& model = *document->effectData;
    EXPECT_EQ(names(model), (std::vector<std::string>{"R", "A", "P1", "B", "P2"}));
    std::vector<int> parents;
    for (MoEffectNode* n : model.getNodeList()) parents.push_back(n->parentIndex);
    EXPECT_EQ(parents, (std::vector<int>{-1, 0, 1, 0, 3}));
    // Index 3 is B, which is switched off in the file; a node without the setting is shown.
    for (std::size_t i = 0; i < model.getNodeList().size(); ++i) EXPECT_EQ(model.getNodeList()[i]->visible, i != 3) << i;
    // The file spells the type Emmiter, while GetType answers Emitter. Both spellings have to stay
    // as they are for files to be read.
    EXPECT_EQ(model.getNodeList()[3]->GetType(), u"Emitter");
    // An fps of 0 is replaced by 30, just as a missing renderVersion becomes 2 and a missing
    // layoutScaleX becomes 100, while the given layoutScaleY of 50 is kept.
    EXPECT_EQ(model.fps, 30);
    EXPECT_EQ(model.renderVersion, 2);
    EXPECT_EQ(model.layoutScaleX, 100);
    EXPECT_EQ(model.layoutScaleY, 50);
    // The root writes itself back as "Root".
    const std::string saved = moSavedEffect(*document, folder, "out.moee");
    EXPECT_NE(saved.find("<name>Root</name>"), std::string::npos);
    EXPECT_EQ(saved.find("<name>R</name>"), std::string::npos);
}

// What the particle editor lets the user set reads back as it was saved: a
// collapsed layout scale and nodes switched off in the tree.
TEST_F(MoEffectFileTest, LayoutScalesAndHiddenNodesReadBackAsSaved) {
    MoEffectFile document;
    MoEffectModel& model = *document.effectData;
    // Zero is a value of its own here and must not be taken for a missing one, which would read
    // back as 100.
    model.layoutScaleX = 0;
    model.layoutScaleY = 250;
    // The list has to be brought up to date before it is indexed; entry 2 is the particle node.
    model.updateNodeList();
    model.getNodeList()[2]->visible = false;
    const std::string first = moSavedEffect(document, folder, "first.moee");

    auto reread = moLoadedEffect(first, folder, "second.moee");
    ASSERT_TRUE(reread);
    MoEffectModel& back = *reread->effectData;
    EXPECT_EQ(back.layoutScaleX, 0);
    EXPECT_EQ(back.layoutScaleY, 250);
    std::vector<bool> shown;
    for (MoEffectNode* n : back.getNodeList()) shown.push_back(n->visible);
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(moSavedEffect(*reread, folder, "second.moee"), first);
}

// The names stand before the list; older files keep them inside it, where
// their absence is no fault. Without them where they stand now, the reader
// warns once.
TEST_F(MoEffectFileTest, BehavioursReadBothFormsOfTheirCellNamesAndElements) {
    struct Case {
        const char* name;
        std::string behavior;
        const char16_t* cellName;
        MoRenderBlendType blend;
        std::size_t warnings;
    };
    // The place of CellName decides which form is read. If it is missing before the list, one
    // warning is logged and the names are looked for inside the list, so in the third case the Mix
    // that stands outside is not seen and the blend type stays add. The value named Nothing is
    // skipped. Lower-case add is not recognised as add and comes out as mix.
    const Case cases[] = {
        {"current form",
         "<CellName>c</CellName><CellMapName>m.moce</CellMapName><BlendType>Mix</BlendType>"
         "<list><value name=\"Delay\"><DelayTime>4</DelayTime></value></list>",
         u"c", MoRenderBlendType::mix, 0},
        {"older form",
         "<list><CellName>c</CellName><CellMapName>m.moce</CellMapName><BlendType>Mix</BlendType>"
         "<Delay><DelayTime>4</DelayTime></Delay></list>",
         u"c", MoRenderBlendType::mix, 1},
        {"blend type without cell name",
         "<BlendType>Mix</BlendType><list><value name=\"Delay\"><DelayTime>4</DelayTime></value>"
         "<value name=\"Nothing\"/></list>",
         u"", MoRenderBlendType::add, 1},
        {"lower-case add",
         "<CellName>c</CellName><BlendType>add</BlendType><list><value name=\"Delay\"><DelayTime>4</DelayTime></value>"
         "</list>",
         u"c", MoRenderBlendType::mix, 0},
    };
    for (const Case& c : cases) {
        // A recorder for each case keeps the warnings of one document out of the count for the
        // next.
        MoLogRecorder log;
        auto document = moLoadedEffect(
            effectFile("<nodeList>" + node("R", "Root", 0, -1) +
                       node("E", "Emmiter", 1, 0, "<behavior>" + c.behavior + "</behavior>") + "</nodeList>"),
            folder);
        ASSERT_TRUE(document) << c.name;
        MoEffectBehavior* behavior = document->effectData->getNodeList()[1]->getBehavior();
        EXPECT_EQ(behavior->CellName, c.cellName) << c.name;
        EXPECT_EQ(behavior->blendType, c.blend) << c.name;
        auto* delay = dynamic_cast<ParticleElementDelay*>(behavior->findElement(u"Delay"));
        EXPECT_TRUE(delay->enabled) << c.name;
        EXPECT_EQ(delay->DelayTime, 4) << c.name;
        // None of the cases lists the basic element, yet it must be enabled after the read.
        EXPECT_TRUE(behavior->getBasicElement()->enabled) << c.name;
        const std::vector<UnicodeString> warned = log.matching(MoLogLevel::warning, u" name:CellName ");
        EXPECT_EQ(warned.size(), c.warnings) << c.name;
        for (const UnicodeString& line : warned)
            EXPECT_GT(line.Pos(u"tagpath:/MotiloomEffect/effectData/nodeList/node/behavior offset"), 0) << line.ToUtf8();
    }
}

TEST_F(MoEffectFileTest, DocumentWithoutEffectDataKeepsTheDefaultTree) {
    auto document = moLoadedEffect("<?xml version=\"1.0\"?>\n<MotiloomEffect version=\"2.00.00\"/>", folder);
    // A missing effectData element is accepted, unlike an effectData without a node list, which
    // fails the load.
    ASSERT_TRUE(document);
    document->effectData->updateNodeList();
    EXPECT_EQ(names(*document->effectData), (std::vector<std::string>{"", "Emitter_1", "Particle_1"}));
}

// Read without the element prototypes, every emitter would come back with an
// empty element list and be saved so: the read is refused, loudly.
TEST_F(MoEffectFileTest, WithoutTheElementRegistryReadingIsRefused) {
    moWriteFile(folder.file("spark.moee"), moReadFile(moEffectTestData("../project/hero/effects/spark.moee")));
    destroyEffectElementRegistry();
    // The first argument is a bit mask of log levels, here with the bit for errors alone.
    beginLogCapture(1u << static_cast<int>(MoLogLevel::error), 0);
    MoEffectFile document;
    const bool read = document.loadFromFile(folder.path("spark.moee"));
    const MoCapturedLogLines lines = capturedLogLines(static_cast<int>(MoLogLevel::error));
    endLogCapture();
    // Put back before the first expectation, so that the rest of the test and the fixture's own
    // scope find a registry again, whatever the checks say.
    createEffectElementRegistry();
    EXPECT_FALSE(read);
    std::string log;
    // The lines are joined so that each text can be looked for without relying on which line holds
    // it or in what order they came.
    for (const UnicodeString& line : lines) log += toUtf8String(line) + "\n";
    EXPECT_NE(log.find("ASSERTION FAILED"), std::string::npos) << log;
    EXPECT_NE(log.find("effect element registry"), std::string::npos) << log;
    EXPECT_NE(log.find("Effect not read without its element registry"), std::string::npos) << log;

    // With the registry, the same file reads with its element.
    MoEffectFile again;
    ASSERT_TRUE(again.loadFromFile(folder.path("spark.moee")));
    again.effectData->updateNodeList();
    MoEffectBehavior* behavior = again.effectData->getNodeList()[1]->getBehavior();
    ASSERT_TRUE(behavior);
    EXPECT_TRUE(behavior->findElement(u"Basic")->enabled);
}

TEST_F(MoEffectFileTest, OpeningLogsEveryEmitterWhoseCellIsMissingInOneLine) {
    MoProject* project = new MoProject;
    // Opening an effect looks up cell maps in the controller's project, so this must be set before
    // createFromFile.
    gController.project = project;
    auto* map = new MoCellMap;
    map->path = u"maps/here.moce";
    auto* cell = new MoCell;
    cell->name = u"dot";
    map->addCell(cell, nullptr);
    project->addCellMap(map);

    const auto emitter = [](const std::string& name, int index, const std::string& mapName, const std::string& cellName) {
        return node(name, "Emmiter", index, 0,
                    "<behavior><CellName>" + cellName + "</CellName><CellMapName>" + mapName +
                        "</CellMapName><list/></behavior>");
    };
    // E1 and E2 name a map the project does not have, E3 names a cell that exists, E4 a cell
    // missing from a known map, and E5 a cell without any map. E1, E2 and E4 are reported; E3 is
    // resolved and E5 is passed over.
    moWriteFile(folder.file("refs.moee"),
                effectFile("<nodeList>" + node("R", "Root", 0, -1) + emitter("E1", 1, "maps/gone.moce", "a") +
                           emitter("E2", 2, "maps/gone.moce", "b") + emitter("E3", 3, "maps/here.moce", "dot") +
                           emitter("E4", 4, "maps/here.moce", "other") + emitter("E5", 5, "", "c") + "</nodeList>"));
    beginLogCapture(1u << static_cast<int>(MoLogLevel::error), 0);
    std::unique_ptr<MoEffectFile> document(MoEffectFile::createFromFile(folder.path("refs.moee"), MoDocumentBase::defaultIoOptions));
    const MoCapturedLogLines lines = capturedLogLines(static_cast<int>(MoLogLevel::error));
    endLogCapture();
    EXPECT_FALSE(document->fileMissing);
    // Declined, and asked once for the map two emitters name.
    EXPECT_EQ(presenter.requests().size(), 1u);
    // Declining leaves the project as it was, with no entry for the map.
    EXPECT_EQ(project->findCellMap(u"maps/gone.moce"), nullptr);
    // One line for the whole document, however many emitters are unresolved; they follow each
    // other in it in node order.
    ASSERT_EQ(lines.size(), 1u);
    const std::string line = toUtf8String(lines.front());
    const std::string path = folder.file("refs.moee");
    EXPECT_NE(line.find("There is no cellmap file referenced from the effect.  File: " + path + " Emitter: E1 CellMap: maps/gone.moce Cell:a File: " + path +
                        " Emitter: E2 CellMap: maps/gone.moce Cell:b File: " + path +
                        " Emitter: E4 CellMap: maps/here.moce Cell:other"),
              std::string::npos)
        << line;

    // An unreadable file opens as missing and unmodified, with the default tree.
    std::unique_ptr<MoEffectFile> missing(MoEffectFile::createFromFile(folder.path("none.moee"), MoDocumentBase::defaultIoOptions));
    EXPECT_TRUE(missing->fileMissing);
    EXPECT_FALSE(missing->modified);
    // The three nodes are root, emitter and particle, so even a document without a file can be
    // worked on.
    missing->effectData->updateNodeList();
    EXPECT_EQ(missing->effectData->getNodeList().size(), 3u);

    document->project = project;
    document->path = u"effects/fire.moee";
    project->projectDirectory = UnicodeString(folder.file("project"));
    EXPECT_EQ(document->relativePath(), u"effects/fire.moee");
    EXPECT_EQ(MoEffectFile::filter, u"Effect files (*.moee)|*.moee");
    // Cleared before the delete, so the controller does not keep a pointer to a project that is
    // gone.
    gController.project = nullptr;
    delete project;
}

TEST_F(MoEffectFileTest, AgreedAutoLoadRegistersTheMissingMapWithoutChangingTheCurrentFolder) {
    MoProject* project = new MoProject;
    gController.project = project;
    project->projectDirectory = UnicodeString(folder.file("project"));
    // The place is worked out from the project's base folder for cell maps, since the effect names
    // the map by a relative path. The folder is created next because the map is saved there.
    const UnicodeString mapFile = MoPath::makeAbsolute(project->getBaseDirectory(MoBaseDirType::cellMap), u"maps/gone.moce");
    std::filesystem::create_directories(std::filesystem::path(mapFile.ToUtf8()).parent_path());
    {
        // This map is written to disk and then goes out of scope without being added to the
        // project, so the load has to find it through its file.
        MoCellMap saved;
        auto* cell = new MoCell;
        cell->name = u"a";
        saved.addCell(cell, nullptr);
        ASSERT_TRUE(saved.saveToFileIndependently(mapFile));
    }
    const auto emitter = [](const std::string& name, int index, const std::string& cellName) {
        return node(name, "Emmiter", index, 0,
                    "<behavior><CellName>" + cellName + "</CellName><CellMapName>maps/gone.moce</CellMapName><list/></behavior>");
    };
    moWriteFile(folder.file("auto.moee"),
                effectFile("<nodeList>" + node("R", "Root", 0, -1) + emitter("E1", 1, "a") + emitter("E2", 2, "b") + "</nodeList>"));

    // This answers the one question about the missing map. It has to be queued before the document
    // is opened, because the question is asked during the load.
    presenter.queuePress(MoMsgDlgBtn::Yes);
    // Kept for comparison: finding the map by its relative path must not leave the process in
    // another folder.
    const UnicodeString before = MoPath::currentDirectory();
    beginLogCapture(1u << static_cast<int>(MoLogLevel::error), 0);
    std::unique_ptr<MoEffectFile> document(MoEffectFile::createFromFile(folder.path("auto.moee"), MoDocumentBase::defaultIoOptions));
    const MoCapturedLogLines lines = capturedLogLines(static_cast<int>(MoLogLevel::error));
    endLogCapture();

    EXPECT_EQ(MoPath::currentDirectory(), before);
    // Both emitters name the same map, so the user is asked once and not once for each emitter.
    EXPECT_EQ(presenter.requests().size(), 1u);
    const MoCellMap* loaded = project->findCellMap(u"maps/gone.moce");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->findCellByName(u"a"), nullptr);
    // Registering the map changed the project during a load, which is noted in this flag.
    EXPECT_TRUE(project->modifiedOnLoad);
    // Only the emitter whose cell the loaded map lacks stays unresolved (the
    // map has no image, which logs errors of its own).
    std::vector<std::string> unresolved;
    for (const auto& entry : lines)
        if (toUtf8String(entry).find("There is no cellmap file") != std::string::npos) unresolved.push_back(toUtf8String(entry));
    ASSERT_EQ(unresolved.size(), 1u);
    const std::string& line = unresolved.front();
    // The loaded map holds cell a, so E1 is resolved by the automatic load; E2 asks for b, which
    // the map lacks.
    EXPECT_EQ(line.find("Emitter: E1"), std::string::npos) << line;
    EXPECT_NE(line.find("Emitter: E2 CellMap: maps/gone.moce Cell:b"), std::string::npos) << line;
    gController.project = nullptr;
    delete project;
}

namespace {

// An effect part showing the named effect, added under the target.
MoPart* effectPart(MoModel& model, MoPart* target, const char16_t* name, const char16_t* effect) {
    auto* part = new MoPart;
    part->name = name;
    part->type = MoPartType::effect;
    part->refEffectName = effect;
    model.addPart(target, part, -1);
    return part;
}

} // namespace

TEST_F(MoEffectFileTest, ReferencesAreEffectPartsDepthFirstAndPacksInRegistryOrder) {
    MoEffectFile document;
    document.name = u"fire";
    std::vector<MoPart*> parts;
    beginLogCapture(1u << static_cast<int>(MoLogLevel::error), 0);
    // Without a pack there is nothing to search: the call logs an error, returns 0 and does not
    // crash.
    EXPECT_EQ(document.getPartReferences(nullptr, parts), 0);
    const MoCapturedLogLines lines = capturedLogLines(static_cast<int>(MoLogLevel::error));
    endLogCapture();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(toUtf8String(lines.back()).find("must exist->project"), std::string::npos);

    MoProject project;
    document.project = &project;
    auto* second = new MoAnimePack;
    second->name = u"b";
    second->path = u"packs/b.moan";
    auto* first = new MoAnimePack;
    first->name = u"a";
    first->path = u"packs/a.moan";
    auto* unused = new MoAnimePack;
    unused->name = u"c";
    unused->path = u"packs/c.moan";
    // The packs are added as b, c, a but expected back as a, b, so the result follows the order of
    // the registry and not that of the calls.
    project.addResource(second);
    project.addResource(unused);
    project.addResource(first);

    // Three parts match. inner is found through its parent outer and comes before last, which
    // gives the depth-first order. smoke names another effect, and image names the right one but
    // is turned into a normal part, so neither counts.
    MoModel& model = *second->model;
    MoPart* outer = effectPart(model, nullptr, u"outer", u"fire");
    MoPart* inner = effectPart(model, outer, u"inner", u"fire");
    effectPart(model, nullptr, u"smoke", u"smoke");
    MoPart* last = effectPart(model, nullptr, u"last", u"fire");
    MoPart* notEffect = effectPart(model, nullptr, u"image", u"fire");
    notEffect->type = MoPartType::normal;
    effectPart(*first->model, nullptr, u"flame", u"fire");
    // Names are compared with regard to case: Fire is not fire, so this pack is left out of the
    // references.
    effectPart(*unused->model, nullptr, u"other", u"Fire");

    parts.push_back(nullptr);   // appended to, not cleared
    // The return value is the size of the list after the call and not the number of parts found:
    // the null entry already there plus three matches make 4.
    EXPECT_EQ(document.getPartReferences(second, parts), 4);
    EXPECT_EQ(parts, (std::vector<MoPart*>{nullptr, outer, inner, last}));
    std::vector<MoAnimePack*> packs;
    EXPECT_EQ(document.getAnimePackReferences(packs), 2);
    EXPECT_EQ(packs, (std::vector<MoAnimePack*>{first, second}));
}

// An effect whose int bound is past the int range opens as a file that
// could not be read, named in the message as one whose plain int field is;
// its file stays as it was.
TEST_F(MoEffectFileTest, AProjectNamesTheEffectWhoseIntBoundIsPastTheIntRange) {
    // Works on a copy, since the loop overwrites an effect file. MOTILOOM_TEST_DATA must be set in
    // the environment for the path to be built.
    std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/project/hero", folder.file("hero"),
                          std::filesystem::copy_options::recursive);
    MoPath::createDirectory(getProductDataFolder(false));
    const std::string spark = moReadFile(folder.file("hero/effects/spark.moee"));
    // An int ends at 2147483647, so 3e9 is too large, and -1e300 is far below the lower end. The
    // first pair changes a plain int field, the other two the upper and the lower bound of a
    // range.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"<priority>64<", "<priority>3e9<"},
                                   {R"(<lifespan value="30" subvalue="30" />)", R"(<lifespan value="30" subvalue="3e9" />)"},
                                   {R"(<lifespan value="30" subvalue="30" />)", R"(<lifespan value="-1e300" subvalue="30" />)"}}) {
        SCOPED_TRACE(to);
        // Each case starts again from the text as first read, so the changes do not add up.
        std::string edited = spark;
        // The text to be replaced must be there, or the replace below would be called with npos as
        // its position and throw.
        ASSERT_NE(edited.find(from), std::string::npos);
        edited.replace(edited.find(from), from.size(), to);
        moWriteFile(folder.file("hero/effects/spark.moee"), edited);
        const std::size_t shown = presenter.requests().size();
        auto* project = new MoProject(folder.path("hero/hero.mopj"));
        gController.project = project;
        // One unreadable effect does not stop the project: the load succeeds, shows a single
        // message naming the file, and keeps the effect as an entry marked as failed.
        EXPECT_TRUE(project->loadFromFile());
        ASSERT_EQ(presenter.requests().size(), shown + 1);
        const MoMessageRequest& message = presenter.requests().back();
        EXPECT_EQ(message.textId, u"Message_ErrorFileLoadFailed");
        ASSERT_EQ(message.arguments.size(), 1u);
        EXPECT_GT(message.arguments[0].Pos(u"spark.moee"), 0);
        EXPECT_TRUE(MoProject::isLoadFailed(project->findEffect(u"spark.moee")));
        gController.project = nullptr;
        delete project;
        // Checked after the project is deleted, so that neither loading nor closing it may have
        // written over the file.
        EXPECT_EQ(moReadFile(folder.file("hero/effects/spark.moee")), edited);
    }
}
