/*
 * Checks that emitter elements survive reading, writing, copying and comparing, and that the
 * factories create them by name. The reading tests put a fragment of XML into a one-emitter
 * document, load it through readElement and look at the element found in the emitter's behaviour.
 * Saved text is then compared directly or loaded again. The fixture holds the element registry and
 * the last document read, and element pointers are good only as long as that document.
 */
#include "app/effects/MoEffectElements.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/foundation/MoRecordingMessagePresenter.h"

#include "MoEffectTestUtil.h"
#include "tests/platform/rtl/MoUserLocale.h"

#include <climits>
#include <vector>

namespace {

// A document with one emitter whose element list is the given XML.
std::string emitterFile(const std::string& list) {
    // The root comes first and the emitter second, which is why the tests take node 1 from the
    // list. The type is spelled "Emmiter" in the file, and the reader has to accept it for the
    // node to get its elements.
    return "<?xml version=\"1.0\"?>\n<MotiloomEffect version=\"2.00.00\"><effectData><nodeList>"
           "<node><name>Root</name><type>Root</type><arrayIndex>0</arrayIndex><parentIndex>-1</parentIndex></node>"
           "<node><name>E</name><type>Emmiter</type><arrayIndex>1</arrayIndex><parentIndex>0</parentIndex>"
           "<behavior><list>" +
           list + "</list></behavior></node></nodeList></effectData></MotiloomEffect>";
}

class MoEffectElementsTest : public ::testing::Test {
protected:
    // The emitter's element of the name, read from the list.
    template <typename Element>
    Element* readElement(const std::string& list, const char16_t* elementName) {
        // Replaces the previous document, so an element from an earlier call must not be used
        // after this one. The result is null when the file is refused, the name is not found or
        // the element is of another class.
        document = moLoadedEffect(emitterFile(list), folder);
        if (!document) return nullptr;
        MoEffectBehavior* behavior = document->effectData->getNodeList().at(1)->getBehavior();
        return dynamic_cast<Element*>(behavior->findElement(elementName));
    }

    // Members are destroyed in reverse order, so the registry, declared first, outlives the
    // document.
    MoEffectRegistryScope registry;
    MoRecordingMessagePresenter presenter{MoQueryResult::OK};
    MoTestFolder folder;
    std::unique_ptr<MoEffectFile> document;
};

} // namespace

TEST_F(MoEffectElementsTest, RangeBoundsReadAsTheirKindsAndColoursWriteBack) {
    auto* color = readElement<ParticleElementInitColor>(
        R"(<value name="init_vertexcolor"><Color value="FF00FF00" subvalue="80102030"/></value>)", u"init_vertexcolor");
    ASSERT_TRUE(color);
    EXPECT_TRUE(color->enabled);
    // The text has alpha first, while MoRgba takes it last: 80102030 is alpha 80, red 10, green
    // 20, blue 30.
    EXPECT_EQ(color->Color.value, MoRgba<unsigned char>(0, 255, 0, 255));
    EXPECT_EQ(color->Color.subvalue, MoRgba<unsigned char>(0x10, 0x20, 0x30, 0x80));
    const std::string saved = moSavedEffect(*document, folder, "out.moee");
    EXPECT_NE(saved.find(R"(<Color value="FF00FF00" subvalue="80102030" />)"), std::string::npos) << saved;

    struct Case {
        const char* text;
        int expected;
    };
    // Fractions are cut toward zero, not rounded down: -3.5 gives -3, not -4.
    for (const Case& c : {Case{"12.9", 12}, Case{"-3.5", -3}, Case{"7", 7}}) {
        auto* basic = readElement<ParticleElementBasic>(
            std::string(R"(<value name="Basic"><lifespan value=")") + c.text + R"(" subvalue="40"/></value>)", u"Basic");
        ASSERT_TRUE(basic) << c.text;
        EXPECT_EQ(basic->lifespan.value, c.expected) << c.text;
        EXPECT_EQ(basic->lifespan.subvalue, 40) << c.text;
        EXPECT_EQ(basic->priority, 64) << c.text;   // absent keys keep the defaults
    }
}

// An int bound past the int range refuses the file, as a plain int field
// does; the ends of the range read and write back exactly, under a user's
// locale with a decimal comma too.
TEST_F(MoEffectElementsTest, IntBoundsPastTheIntRangeAreRefusedAndItsEndsKept) {
    const auto lifespan = [](const std::string& value, const std::string& subvalue) {
        return R"(<value name="Basic"><lifespan value=")" + value + R"(" subvalue=")" + subvalue + R"("/></value>)";
    };
    const auto check = [&] {
        // The first two values are one past either end of int. The others are far outside or no
        // number at all, which a cast to int could not handle. Each is tried as value and as
        // subvalue, since one bad bound must refuse the whole file.
        for (const char* past : {"2147483648", "-2147483649", "3e9", "-3e9", "1e300", "-1e300", "nan"}) {
            EXPECT_EQ(readElement<ParticleElementBasic>(lifespan("30", past), u"Basic"), nullptr) << past;
            EXPECT_EQ(readElement<ParticleElementBasic>(lifespan(past, "30"), u"Basic"), nullptr) << past;
        }
        EXPECT_EQ(readElement<ParticleElementBasic>(R"(<value name="Basic"><priority>3e9</priority></value>)", u"Basic"),
                  nullptr);

        struct Case {
            const char* value;
            const char* subvalue;
        };
        // The second pair lies outside the int range as real numbers but inside it once the
        // fraction is cut, so it has to be accepted: -2147483648.9 becomes -2147483648. The third
        // pair gives the same ends in exponent form.
        for (const Case& c : {Case{"-2147483648", "2147483647"}, Case{"-2147483648.9", "2147483647.9"},
                              Case{"-2.147483648e9", "2.147483647e9"}}) {
            auto* basic = readElement<ParticleElementBasic>(lifespan(c.value, c.subvalue), u"Basic");
            ASSERT_TRUE(basic) << c.value;
            EXPECT_EQ(basic->lifespan.value, INT_MIN) << c.value;
            EXPECT_EQ(basic->lifespan.subvalue, INT_MAX) << c.value;
            const std::string saved = moSavedEffect(*document, folder, "out.moee");
            EXPECT_NE(saved.find(R"(<lifespan value="-2147483648" subvalue="2147483647" />)"), std::string::npos)
                << saved;
            // Reading the saved text and saving it again must give the same text, so repeated
            // saving cannot drift.
            auto again = moLoadedEffect(saved, folder, "again.moee");
            ASSERT_TRUE(again) << c.value;
            EXPECT_EQ(moSavedEffect(*again, folder, "again.moee"), saved) << c.value;
        }
    };
    check();
    // This locale writes a decimal comma, so number code that followed it would misread the points
    // in the file. The same checks run again under it.
    MoUserLocale locale("de_DE.UTF-8");
    SCOPED_TRACE("de_DE.UTF-8");
    check();
}

TEST_F(MoEffectElementsTest, AnElementWithoutKeysIsEnabledWithItsDefaults) {
    // Being listed is enough to enable an element; the missing keys leave its default values.
    auto* gravity = readElement<ParticleElementGravity>(R"(<value name="Gravity"/>)", u"Gravity");
    ASSERT_TRUE(gravity);
    EXPECT_TRUE(gravity->enabled);
    EXPECT_EQ(gravity->Gravity.x, 0.0f);
    EXPECT_EQ(gravity->Gravity.y, -3.0f);
    // Every other element but "Basic" stays off.
    const auto& elements = document->effectData->getNodeList().at(1)->getBehavior()->elements;
    // Index 0 is "Basic", which is enabled even though this list does not name it.
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(elements[i]->enabled, i == 0 || elements[i]->name == u"Gravity") << i;
}

TEST_F(MoEffectElementsTest, EveryElementRoundTripsItsChangedFields) {
    // An empty list is enough here: the call serves to load a document whose emitter holds its
    // default elements.
    auto* original = readElement<ParticleElementBasic>("", u"Basic");
    ASSERT_TRUE(original);
    MoEffectBehavior* behavior = document->effectData->getNodeList().at(1)->getBehavior();
    // A listed element reads back as enabled, so all are switched on to send each of them through
    // the file.
    for (MoEffectElementBase* element : behavior->elements) element->enabled = true;
    auto* basic = dynamic_cast<ParticleElementBasic*>(behavior->findElement(u"Basic"));
    basic->speed = {1.25f, -2.5f};
    basic->angle = 33.5f;
    dynamic_cast<ParticleElementSize*>(behavior->findElement(u"init_size"))->ScaleFactor = {0.5f, 3.0f};
    dynamic_cast<ParticlePointGravity*>(behavior->findElement(u"add_pointgravity"))->Position = {12.0f, -7.5f};
    dynamic_cast<ParticleElementTransColor*>(behavior->findElement(u"trans_vertexcolor"))->Color.subvalue = {1, 2, 3, 4};
    moSavedEffect(*document, folder, "all.moee");

    // Reads into a separate document because behavior still points into the fixture's one, which
    // readElement would replace.
    auto reread = std::make_unique<MoEffectFile>();
    ASSERT_TRUE(reread->loadFromFile(folder.path("all.moee")));
    MoEffectBehavior* readBehavior = reread->effectData->getNodeList().at(1)->getBehavior();
    // Fatal on a mismatch, as the loop indexes both lists by the same number.
    ASSERT_EQ(readBehavior->elements.size(), behavior->elements.size());
    for (std::size_t i = 0; i < behavior->elements.size(); ++i)
        EXPECT_TRUE(*readBehavior->elements[i] == *behavior->elements[i]) << i;
}

TEST_F(MoEffectElementsTest, CopyAndCompareCoverEnabledAndEveryField) {
    ParticleElementBasic a, b;
    EXPECT_TRUE(a == b);
    b.lifespan.subvalue = 31;
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_TRUE(a == b);
    a.enabled = true;
    EXPECT_FALSE(a == b);
    const ParticleElementDelay delay;
    EXPECT_FALSE(a == static_cast<const MoEffectElementBase&>(delay));   // another class never compares equal

    ParticleInfiniteEmitEnabled x, y;
    // calcGen takes no part in comparing or assigning: x equals y despite its 5, and still has the
    // 5 after x = y has copied enabled.
    x.calcGen = 5;
    EXPECT_TRUE(x == y);
    y.enabled = true;
    x = y;
    EXPECT_TRUE(x.enabled);
    EXPECT_EQ(x.calcGen, 5);
}

TEST_F(MoEffectElementsTest, AttributeTablesPointAtTheElementsOwnFields) {
    ParticleElementGravity gravity;
    ASSERT_EQ(gravity.attributeTable().size(), 2u);
    EXPECT_STREQ(gravity.attributeTable()[1].label, "GravityY");
    // The table holds pointers into the element it was asked from, so its entries must not be used
    // once that element is gone.
    EXPECT_EQ(gravity.attributeTable()[1].field, &gravity.Gravity.y);
    EXPECT_EQ(gravity.attributeTable()[1].minimum, -30.0f);
    EXPECT_TRUE(ParticleInfiniteEmitEnabled().attributeTable().empty());
    EXPECT_EQ(ParticleElementBasic().attributeTable().size(), 9u);
}

TEST_F(MoEffectElementsTest, FactoriesListTheirNamesInRegistrationOrder) {
    const std::vector<UnicodeString> expected = {
        u"Basic", u"OverWriteSeed", u"Delay", u"Gravity", u"init_position", u"trans_speed",
        u"init_rotation", u"trans_rotation", u"add_tangentiala", u"add_pointgravity", u"init_vertexcolor",
        u"trans_vertexcolor", u"init_size", u"trans_size", u"trans_colorfade", u"TurnToDirection", u"InfiniteEmit"};
    // Enumrate replaces what the vector held: the stale entry disappears, and the particle
    // factory, which has no elements, leaves it empty.
    std::vector<UnicodeString> names = {u"stale"};
    MoEffectEmitterElementFactory::myInst->Enumrate(names);
    EXPECT_EQ(names, expected);
    MoEffectParticleElementFactory::myInst->Enumrate(names);
    EXPECT_TRUE(names.empty());

    // Names match exactly, so one trailing blank is enough to get null. A created element belongs
    // to the caller, hence the unique_ptr below.
    EXPECT_EQ(MoEffectEmitterElementFactory::myInst->new_(u"Basic "), nullptr);
    std::unique_ptr<MoEffectElementBase> gravity(MoEffectEmitterElementFactory::myInst->new_(u"Gravity"));
    ASSERT_TRUE(dynamic_cast<ParticleElementGravity*>(gravity.get()));
    EXPECT_TRUE(*gravity == ParticleElementGravity());

    // A second creation keeps the instances; after destruction they come back.
    MoEffectElementFactory* first = MoEffectEmitterElementFactory::myInst;
    createEffectElementRegistry();
    EXPECT_EQ(MoEffectEmitterElementFactory::myInst, first);
    MoEffectEmitterElementFactory::myInst->Enumrate(names);
    EXPECT_EQ(names.size(), 17u);
    destroyEffectElementRegistry();
    EXPECT_EQ(MoEffectEmitterElementFactory::myInst, nullptr);
    EXPECT_EQ(MoEffectParticleElementFactory::myInst, nullptr);
    // Puts the registry back, since a scope that found one on entry does not destroy it and later
    // tests still rely on it.
    createEffectElementRegistry();
    ASSERT_TRUE(MoEffectEmitterElementFactory::myInst);
}
