// A pack saved, read back and saved again plays as it did before and writes
// the same bytes; a pack of an older editor plays as it always did.

#include "app/project/MoProject.h"
#include "app/model/MoSignalAttr.h"
#include "app/model/MoUserData.h"
#include "app/playback/MoPartState.h"
#include "tests/app/playback/MoPlaybackFixture.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using K = MoAttributeKind;

namespace {

// What a part looks like at a frame, as far as the inheritance decides it.
struct Look {
    bool hide, flipH, flipV;
    float alpha;
    bool operator==(const Look&) const = default;
};

std::vector<Look> looksOf(MoPlaybackScene& scene, MoAnime* anime) {
    std::vector<Look> looks;
    for (int frame = 0; frame < 10; ++frame) {
        auto decoder = scene.decode(anime, static_cast<float>(frame));
        for (int i = 0; i < decoder->getStateCount(); ++i) {
            const MoPartState* s = decoder->getState(i);
            looks.push_back({s->hide, s->flipH, s->flipV, s->alpha});
        }
    }
    return looks;
}

std::unique_ptr<MoAnimePack> readPack(const UnicodeString& path) {
    auto pack = std::make_unique<MoAnimePack>();
    EXPECT_TRUE(pack->loadFromFileIndependently(path));
    return pack;
}

// A scene whose parts use what the attribute panel sets: a body hidden at
// frames 0 and 5 under a plain root, an arm that inherits by its own rates
// (alpha unticked, flips and hiding ticked) and a hand that follows the
// arm's rates.
class MoReopenedPackTest : public ::testing::Test {
protected:
    MoReopenedPackTest() {
        body = scene.addPart(u"body");
        arm = scene.addPart(u"arm", MoPartType::normal, body);
        hand = scene.addPart(u"hand", MoPartType::normal, arm);
        arm->inheritType = MoInheritType::self;
        rate(arm, K::ALPH) = 0.0f;
        for (K kind : {K::FLPH, K::FLPV, K::HIDE}) rate(arm, kind) = 1.0f;
        // Flags step from key to key.
        const auto flag = [this](MoPart* part, K kind, int time, bool value) {
            scene.key(scene.walk, part, kind, time, value, MoInterpolationType::none);
        };
        flag(body, K::HIDE, 0, true);
        flag(body, K::HIDE, 3, false);
        flag(body, K::HIDE, 5, true);
        flag(body, K::HIDE, 6, false);
        flag(body, K::FLPH, 2, true);
        flag(hand, K::FLPV, 4, true);
        scene.key(scene.walk, body, K::ALPH, 0, 0.5f);
        scene.key(scene.walk, arm, K::ALPH, 0, 0.5f);
        // Texts of blanks alone and with CR LF.
        MoUserData user;
        user.useString = true;
        user.string = u"   ";
        scene.key(scene.walk, hand, K::USER, 0, user, MoInterpolationType::none);
        MoSignalAttr signal;
        signal.commands.resize(1);
        signal.commands[0].commandId = u"cue";
        signal.commands[0].note = u"line1\r\nline2";
        scene.key(scene.walk, hand, K::SIGN, 0, signal, MoInterpolationType::none);
    }

    static float& rate(MoPart* part, K kind) { return part->inheritRates[static_cast<int>(kind)]; }
    MoPartState* stateOf(MoAnimeDecoder& decoder, const MoPart* part) { return decoder.getPartState(part); }

    MoTestFolder folder;
    MoPlaybackScene scene;
    MoPart* body;
    MoPart* arm;
    MoPart* hand;
};

} // namespace

TEST_F(MoReopenedPackTest, ReopenedPackPlaysAsBeforeAndSavesTheSameBytes) {
    // What the user set shows before any saving.
    const std::vector<Look> before = looksOf(scene, scene.walk);
    {
        auto frame0 = scene.decode(scene.walk, 0), frame4 = scene.decode(scene.walk, 4);
        EXPECT_TRUE(stateOf(*frame0, body)->hide);
        EXPECT_TRUE(stateOf(*frame0, hand)->hide);
        EXPECT_FLOAT_EQ(stateOf(*frame0, arm)->alpha, 0.5f);
        EXPECT_FALSE(stateOf(*frame4, body)->hide);
        EXPECT_TRUE(stateOf(*frame4, arm)->flipH);
        EXPECT_TRUE(stateOf(*frame4, hand)->flipV);
    }

    ASSERT_TRUE(scene.pack.saveToFileIndependently(folder.path("first.moae")));
    std::unique_ptr<MoAnimePack> read = readPack(folder.path("first.moae"));
    ASSERT_TRUE(read->saveToFileIndependently(folder.path("second.moae")));
    EXPECT_TRUE(moReadFile(folder.file("first.moae")) == moReadFile(folder.file("second.moae")));

    for (MoPart* part : scene.pack.model->getPartList()) {
        SCOPED_TRACE(part->name.ToUtf8());
        const MoPart* back = read->model->findPart(part->name);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->inheritType, part->inheritType);
        EXPECT_EQ(std::memcmp(back->inheritRates, part->inheritRates, sizeof part->inheritRates), 0);
    }
    EXPECT_EQ(looksOf(scene, read->anime(u"Walk")), before);

    for (K kind : {K::USER, K::SIGN}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const MoKeyframe* written = scene.walk->anime(hand)->keyframe(kind, 0);
        const MoKeyframe* back = read->anime(u"Walk")->anime(read->model->findPart(u"hand"))->keyframe(kind, 0);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(*back->value == *written->value);
    }
}

// An older editor left out alpha and the flag kinds, which read as
// inherited: its root passes hiding down, the body's own HIDE keys have no
// effect, and the project says the pack uses deprecated inheritance. The
// same pack saved by this version does not.
TEST_F(MoReopenedPackTest, OlderPackKeepsItsInheritanceAndIsReportedDeprecated) {
    // Nothing deprecated: the arm inherits plainly too.
    arm->inheritType = MoInheritType::parent;
    arm->setDefaultInheritRates();
    ASSERT_TRUE(scene.pack.saveToFileIndependently(folder.path("new.moae")));
    std::string older = moReadFile(folder.file("new.moae"));
    const auto begin = older.find("<ineheritRates>"), end = older.find("</ineheritRates>");
    ASSERT_NE(end, std::string::npos);
    older.replace(begin, end + std::strlen("</ineheritRates>") - begin, "<ineheritRates />");
    moWriteFile(folder.file("older.moae"), older);

    const struct {
        const char* what;
        const char* file;
        bool bodyHidden, deprecated;
    } rows[] = {
        {"saved by this version", "new.moae", true, false},
        {"written by an older editor", "older.moae", false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MoAnimePack* pack = readPack(folder.path(row.file)).release();
        auto frame0 = scene.decode(pack->anime(u"Walk"), 0);
        EXPECT_EQ(stateOf(*frame0, pack->model->findPart(u"body"))->hide, row.bodyHidden);

        MoProject project;
        project.addAnimePack(pack);
        // Only an inheritance finding sets the flag (the flip keys are
        // findings of their own).
        project.deprecationWarning();
        EXPECT_EQ(project.settings_.deprecatedFeaturesFound, row.deprecated);
    }
}
