/*
 * Covers a single cell: its defaults, texture coordinates, reference counts, copying, renaming and
 * reading from XML. Most tests set fields directly and then call one method, adding the cell to a
 * map where the method depends on one. The reading tests work on two levels: one asserts chosen
 * rules field by field, the other turns whole reads into text through cellReadResult and
 * collectCellReads and hands them to moCheckReadsOver.
 */
#include "app/model/MoAnime.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "tests/app/editing/cellmap/MoCellMapTestUtil.h"
#include "tests/app/serialization/MoXmlReadOutcome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

TEST(MoCell, NewCellHasTheDefaults) {
    const MoCell cell;
    EXPECT_EQ(cell.size, MoIntPoint(32, 32));
    EXPECT_EQ(cell.pivot.x, 0.0f);
    EXPECT_EQ(cell.divw, 1);
    EXPECT_EQ(cell.divh, 1);
    // The default is unknown, which is distinct from the invalid that an unrecognised division
    // type gives on reading.
    EXPECT_EQ(cell.divtype, MoMeshDivType::unknown);
    EXPECT_FALSE(cell.ismesh);
    EXPECT_EQ(cell.cellMap, nullptr);
    EXPECT_TRUE(cell.name.IsEmpty());
    EXPECT_TRUE(cell.refCounts.empty());
}

// Coordinates are fractions of the texture size rounded up to powers of two, here 128 by 64 for a
// 100 by 60 image. The left edge is 10/128 = 0.078125, the right (10+30)/128 = 0.3125, the top
// 20/64 = 0.3125 and the bottom (20+40)/64 = 0.9375. Rotation keeps this rectangle and does not
// swap width and height; it only changes which corner each entry refers to. These fractions are
// exact in binary, so comparing floats for equality works.
TEST(MoCell, TextureCoordinatesFollowThePowerOfTwoTextureAndRotation) {
    MoCellMap map;
    map.pixelSize = {100, 60};
    MoCell* cell = moAddCell(map, u"c");
    cell->pos = {10, 20};
    cell->size = {30, 40};
    struct Case {
        bool rotated;
        MoVector2 corner0, corner3;
    };
    for (const Case& c : {Case{false, {0.078125f, 0.3125f}, {0.3125f, 0.9375f}},
                          Case{true, {0.078125f, 0.9375f}, {0.3125f, 0.3125f}}}) {
        cell->rotated = c.rotated;
        // The coordinates are stored in the cell, so they are recomputed after the fields they
        // derive from have changed.
        cell->updateUV();
        EXPECT_EQ(cell->uv[0].x, c.corner0.x) << c.rotated;
        EXPECT_EQ(cell->uv[0].y, c.corner0.y) << c.rotated;
        EXPECT_EQ(cell->uv[3].x, c.corner3.x) << c.rotated;
        EXPECT_EQ(cell->uv[3].y, c.corner3.y) << c.rotated;
    }
}

TEST(MoCell, TextureCoordinatesWithoutMapAreReportedAndUnchanged) {
    MoLogRecorder log;
    MoCell cell;
    // A non-zero start value makes any write to the coordinates visible; without a map the call
    // only logs one error.
    cell.uv[0] = {0.5f, 0.5f};
    cell.updateUV();
    EXPECT_EQ(cell.uv[0].x, 0.5f);
    EXPECT_EQ(log.matching(MoLogLevel::error, u"must exist->map").size(), 1u);
}

TEST(MoCell, ReferencesCountPerPartAnimationAndSkipDeadOnes) {
    MoAnime walk, run;
    MoPart part, removedPart;
    removedPart.removed = true;
    // Two part animations share walk and one uses run. The last two are dead for counting
    // purposes: one has a removed part, the other no animation.
    MoPartAnime a(&walk, &part), b(&walk, &part), c(&run, &part), gone(&walk, &removedPart), orphan(nullptr, &part);
    MoCell cell;
    cell.addReference(&a);
    cell.addReference(&a);
    // Two additions of the same user make a count of 2. The first removal returns 1 and keeps the
    // entry, the second returns 0 and erases it, and a further one stays at 0 instead of going
    // negative.
    EXPECT_EQ(cell.removeReference(&a), 1);
    EXPECT_EQ(cell.refCounts.count(&a), 1u);
    EXPECT_EQ(cell.removeReference(&a), 0);
    EXPECT_EQ(cell.refCounts.count(&a), 0u);
    EXPECT_EQ(cell.removeReference(&a), 0);

    for (MoPartAnime* p : {&a, &b, &c, &gone, &orphan}) cell.addReference(p);
    std::vector<MoPartAnime*> live;
    EXPECT_EQ(cell.getReferencingPartAnimes(&live), 3);
    EXPECT_EQ(live.size(), 3u);
    // Dead users are skipped in the answer but not purged, so five entries remain while three are
    // reported.
    EXPECT_EQ(cell.refCounts.size(), 5u);
    std::vector<MoAnime*> animes;
    // Animations are reported once each: a and b both lead to walk, c leads to run.
    EXPECT_EQ(cell.getReferencingAnimes(&animes), 2);
}

// Copying writes the name field directly and does not touch the map's registry. Afterwards the
// cell is called s but is still found under t, so code that looks cells up by name cannot rely on
// the copied name. Tags already on the target, its reference counts and its owning map survive as
// well.
TEST(MoCell, CopyTakesTheContentButNotTheIdentity) {
    MoCellMap first, second;
    MoCell* target = moAddCell(first, u"t");
    MoCell* source = moAddCell(second, u"s");
    target->tags.insert(u"keep");
    MoPartAnime user;
    target->addReference(&user);
    source->pos = {1, 2};
    source->divtype = MoMeshDivType::boxdiv;
    source->meshTriList = {MoTriangle(0, 1, 2)};
    target->copyFrom(*source);
    EXPECT_EQ(target->name, u"s");
    EXPECT_EQ(target->pos, MoIntPoint(1, 2));
    EXPECT_EQ(target->meshTriList.size(), 1u);
    EXPECT_EQ(target->tags.count(u"keep"), 1u);
    EXPECT_EQ(target->refCounts.size(), 1u);
    EXPECT_EQ(target->cellMap, &first);
    EXPECT_EQ(first.findCellByName(u"t"), target);
    EXPECT_EQ(first.findCellByName(u"s"), nullptr);
}

TEST(MoCell, RenameGoesThroughTheMapRegistry) {
    MoCellMap map;
    MoCell* a = moAddCell(map, u"a");
    moAddCell(map, u"b");
    UnicodeString suggestion;
    // A refused rename leaves the cell's name alone and only fills in the suggestion.
    EXPECT_FALSE(a->setName(u"b", &suggestion));
    EXPECT_EQ(suggestion, u"b_1");
    EXPECT_EQ(a->name, u"a");
    EXPECT_TRUE(a->setName(u"z", nullptr));
    EXPECT_EQ(map.findCellByName(u"z"), a);
    EXPECT_EQ(map.cellList.front(), a);
    // A cell without a map has no registry to clash with, so the name is simply set.
    MoCell loose;
    EXPECT_TRUE(loose.setName(u"x", nullptr));
    EXPECT_EQ(loose.name, u"x");
}

TEST(MoCell, ElementReadingRules) {
    MoTestFolder folder;
    const std::string cells =
        "<cell><name>plain</name><pos>1 2</pos><size>3 4</size></cell>"
        "<cell><name>box</name><pivot>0.25 -0.5</pivot><divtype>boxdiv</divtype><divw>4</divw><divh>5</divh>"
        "<ismesh>1</ismesh><outerPoint><value>3.7 -2.2</value><value>9 0</value></outerPoint>"
        "<meshPointList><value>3.7 -2.2</value></meshPointList><meshTriList/></cell>"
        "<cell><name>typo</name><divtype>unkown</divtype><divw>4</divw></cell>"
        "<cell><name>odd</name><divtype>spiral</divtype></cell>"
        "<cell><name>blank</name><divtype/></cell>"
        "<cell><name>case</name><divtype>Boxdiv</divtype><divw>4</divw></cell>"
        "<cell><name>mesh</name><ismesh>1</ismesh><outerPoint><value>0 0</value></outerPoint>"
        "<meshPointList><value>0 0</value></meshPointList><meshTriList><v>0 1</v></meshTriList></cell>";
    const auto map = moReadCellMap(folder, moCellMapXml("", cells));
    // Stop here on a failed load, because the lookups below are dereferenced without a null check.
    ASSERT_FALSE(map->loadFailed);
    const MoCell* plain = map->findCellByName(u"plain");
    EXPECT_EQ(plain->pos, MoIntPoint(1, 2));
    EXPECT_EQ(plain->size, MoIntPoint(3, 4));
    // The loaded flags record whether the element was present, which the value alone cannot tell:
    // an absent pivot leaves the default in place.
    EXPECT_FALSE(plain->pivotLoaded);
    EXPECT_FALSE(plain->posStableLoaded);

    const MoCell* box = map->findCellByName(u"box");
    EXPECT_TRUE(box->pivotLoaded);
    EXPECT_EQ(box->pivot.y, -0.5f);
    EXPECT_EQ(box->divtype, MoMeshDivType::boxdiv);
    EXPECT_EQ(box->divw, 4);
    EXPECT_EQ(box->divh, 5);
    // The outline reads as written, as the mesh points do.
    ASSERT_EQ(box->outerPoint.size(), 2u);
    EXPECT_EQ(box->outerPoint[0].x, 3.7f);
    EXPECT_EQ(box->outerPoint[0].y, -2.2f);
    EXPECT_EQ(box->outerPoint[1].x, 9.0f);
    EXPECT_EQ(box->meshPointList[0].x, 3.7f);
    EXPECT_EQ(box->meshPointList[0].y, -2.2f);
    EXPECT_FALSE(box->ismesh);   // no triangles

    // The misspelling unkown is accepted as unknown, whereas other unrecognised, empty or
    // differently cased words become invalid. The divisions are taken only with boxdiv, so the 4
    // given in typo and case is dropped and divw stays 1.
    EXPECT_EQ(map->findCellByName(u"typo")->divtype, MoMeshDivType::unknown);
    EXPECT_EQ(map->findCellByName(u"typo")->divw, 1);
    EXPECT_EQ(map->findCellByName(u"odd")->divtype, MoMeshDivType::invalid);
    EXPECT_EQ(map->findCellByName(u"blank")->divtype, MoMeshDivType::invalid);
    EXPECT_EQ(map->findCellByName(u"case")->divtype, MoMeshDivType::invalid);
    EXPECT_EQ(map->findCellByName(u"case")->divw, 1);

    const MoCell* mesh = map->findCellByName(u"mesh");
    EXPECT_TRUE(mesh->ismesh);
    ASSERT_EQ(mesh->meshTriList.size(), 1u);
    // A triangle with too few indices is kept, and the missing third one reads as 0.
    EXPECT_EQ(mesh->meshTriList[0], MoTriangle(0, 1, 0));
}

namespace {

// Writes floats in hexadecimal form, which loses no digits, so two reads that differ in the last
// bit give different text. The longest finite float needs well under the 32 characters of the
// buffer.
std::string floatsText(const std::vector<float>& values) {
    std::string text;
    char buffer[32];
    for (float v : values) {
        std::snprintf(buffer, sizeof buffer, " %a", v);
        text += buffer;
    }
    return text;
}

// Everything a cell read gives: result and fields.
std::string cellReadResult(MoXmlInputArchive& archive, int index) {
    return moXmlReadOutcome(archive, index, [&] {
        // A fresh cell for each read keeps values from leaking from one element into the next. The
        // fields are written out even when load fails, so what was read up to then is part of the
        // result. The text is compared as a whole, which makes the labels, their order and the
        // numeric values of the division types part of the recorded form.
        MoCell cell;
        const bool ok = cell.load(archive, 0);
        std::string result = (ok ? "ok " : "failed ") + cell.name.ToUtf8() + " tags";
        for (const UnicodeString& tag : cell.tags) result += " " + tag.ToUtf8();
        result += " orgImage " + cell.orgImageName.ToUtf8() + " ints " + std::to_string(cell.pos.x) + " " +
                  std::to_string(cell.pos.y) + " " + std::to_string(cell.size.x) + " " + std::to_string(cell.size.y) +
                  " " + std::to_string(int(cell.divtype)) + " " + std::to_string(cell.divw) + " " +
                  std::to_string(cell.divh) + " flags " + std::to_string(cell.rotated) +
                  std::to_string(cell.posStable) + std::to_string(cell.pivotLoaded) +
                  std::to_string(cell.posStableLoaded) + std::to_string(cell.ismesh) + " pivot" +
                  floatsText({cell.pivot.x, cell.pivot.y});
        // The label is written for empty lists too, so the three lists stay distinguishable by
        // position.
        for (const auto* points : {&cell.innerPoint, &cell.outerPoint, &cell.meshPointList}) {
            result += " points";
            for (const MoVector2& p : *points) result += floatsText({p.x, p.y});
        }
        result += " triangles";
        for (const MoTriangle& t : cell.meshTriList)
            for (int i : t.indices) result += " " + std::to_string(i);
        return result;
    });
}

// Walks the tree depth first and appends one result per cell element in document order. A cell is
// read as a unit and not searched for further cells; other elements are entered and searched in
// turn.
void collectCellReads(MoXmlInputArchive& archive, std::string& out) {
    for (int i = 0; i < archive.childCount(); ++i) {
        if (archive.childName(i) == u"cell") {
            out += cellReadResult(archive, i) + "\n";
            continue;
        }
        const auto previous = archive.enterElement(i);
        // An element that could not be entered has changed no position, so it is skipped without a
        // pop.
        if (!previous) continue;
        collectCellReads(archive, out);
        // Return to the parent before the next step, since the index and child count of this loop
        // refer to that level.
        archive.popNode(previous);
    }
}

} // namespace

TEST(MoCell, ReadsOfOddCellsAndTheFixturesAsRecorded) {
    MoTestFolder folder;
    // Each cell bends one or more reading rules: reversed, repeated or differently cased elements,
    // empty or malformed values, numbers beyond the float range, divisions given before their
    // type, text mixed with elements, and names outside ASCII. A hex escape in a literal swallows
    // any hex digits that follow it, so take care when changing the letter after one.
    const std::string odd =
        "<cell><name>plain</name><pos>1 2</pos><size>3 4</size></cell>"
        "<cell><size>5 6</size><pos>7 8</pos><name>backwards</name><rotated>1</rotated><pivot>0.1</pivot></cell>"
        "<cell><name>a</name><name>b</name><pos>1 1</pos><pos>2 2</pos><tags><value>x</value><value>y</value></tags>"
        "<tags><value>z</value></tags></cell>"
        "<cell><Name>case</Name><POS>3 3</POS><posStable>1</posStable><posStable>0</posStable></cell>"
        "<cell><name/><pos></pos><size>x y</size><rotated/><orgImageName></orgImageName><posStable/></cell>"
        "<cell>text<name>mixed<b/>after</name><pivot>1e40 nan</pivot><rotated>2</rotated></cell>"
        "<cell><name>box</name><divh>5</divh><divtype>boxdiv</divtype><divw>4</divw><divw>9</divw></cell>"
        "<cell><name>typo</name><divtype>unkown</divtype><divw>4</divw><divtype>boxdiv</divtype></cell>"
        "<cell><name>mesh</name><meshTriList><v>0 1 2</v><v>3</v></meshTriList><ismesh>1</ismesh>"
        "<meshPointList><value>0 0</value><value>1 x</value></meshPointList><outerPoint><value>0 0</value>"
        "</outerPoint><innerPoint><value>2 2</value></innerPoint><innerPoint><value>3 3</value></innerPoint></cell>"
        "<cell><name>\xC3\xA9t\xC3\xA9</name><\xC3\xA9>1</\xC3\xA9><tags/><other>1</other><ismesh>yes</ismesh></cell>"
        "<cell/>"
        "<cell><name>rot</name><rotated>x</rotated></cell>";
    moCheckReadsOver("/cellmap/reads/cells.txt", folder.file("odd.moce"), moCellMapXml("", odd),
                     {"/cellmap/three.moce", "/playback/scene/cellmaps/scene.moce",
                      "/playback/pivots/cellmaps/pivots.moce", "/project/hero/cellmaps/face.moce",
                      "/project/hero/cellmaps/body.moce"},
                     collectCellReads);
}
