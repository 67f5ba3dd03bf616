#include "app/foundation/MoUnicode.h"
#include "app/model/MoMeshBind.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/serialization/MoXmlDom.h"
#include "platform/rtl/SysUtils.h"

#include "MoModelTestUtil.h"
#include "MoModelXmlTestUtil.h"

#include <memory>
#include <string>

namespace {

MoPart* newPart(const UnicodeString& name, MoPartType type = MoPartType::normal) {
    auto* part = new MoPart();
    part->name = name;
    part->type = type;
    return part;
}

// The names of the model's parts in tree order, each with its parent's name.
std::vector<std::string> shape(MoModel& model) {
    std::vector<std::string> out;
    for (MoPart* part : model.getPartList())
        out.push_back(part->name.ToUtf8() + "<" + (part->parentPart() ? part->parentPart()->name.ToUtf8() : ""));
    return out;
}

} // namespace

TEST(MoModelTest, NewModelAndInsertPositions) {
    MoModel model;
    ASSERT_EQ(model.partsCount(), 1);
    EXPECT_EQ(model.rootPart->name, UnicodeString(u"root"));
    EXPECT_EQ(model.rootPart->type, MoPartType::null);
    EXPECT_EQ(model.rootPart->inheritType, MoInheritType::self);
    EXPECT_TRUE(model.rootPart->isRoot());

    MoPart* a = newPart(u"a");
    MoPart* b = newPart(u"b");
    MoPart* c = newPart(u"c");
    model.addPart(nullptr, a, MoTreeInsertPosition::Before);   // never a sibling of the root
    model.addPart(nullptr, b, MoTreeInsertPosition::After);
    model.addPart(a, c, -1);
    EXPECT_EQ(shape(model), (std::vector<std::string>{"root<", "a<root", "c<a", "b<root"}));
    EXPECT_EQ(a->ownerModel, &model);
    EXPECT_EQ(model.findPart(u"c"), c);
    EXPECT_TRUE(model.hasPart(c));

    model.movePart(nullptr, c, MoTreeInsertPosition::FirstChild);
    EXPECT_EQ(shape(model), (std::vector<std::string>{"root<", "a<root", "b<root", "c<root"}));
    model.movePart(b, b, MoTreeInsertPosition::FirstChild);   // onto itself: nothing
    EXPECT_EQ(model.partsCount(), 4);
}

TEST(MoModelTest, RenamingAndUniqueNames) {
    MoModel model;
    MoPart* arm = newPart(u"arm");
    model.addPart(nullptr, arm, -1);
    UnicodeString proposal;
    EXPECT_FALSE(arm->setName(u"arm", &proposal));
    EXPECT_EQ(proposal, UnicodeString(u"arm_1"));
    EXPECT_TRUE(arm->setName(u"hand", &proposal));
    EXPECT_EQ(model.nameDic_.count(u"arm"), 0u);
    EXPECT_EQ(model.nameDic_.at(u"hand"), arm);

    const UnicodeString longName(u"abcdefghijklmnopqrstuvwxyz0123456789ABCD");   // 40 characters
    for (const char16_t* name : {u"arm", u"arm_9", u"arm_009", u"leg_", u"arm_07", u"arm_08"})
        model.addPart(nullptr, newPart(name), -1);
    model.addPart(nullptr, newPart(longName), -1);
    struct Row {
        UnicodeString base;
        bool force;
        UnicodeString expected;
    };
    const Row rows[] = {
        {u"arm", false, u"arm_1"},     {u"free", false, u"free"},       {u"free", true, u"free_1"},
        {u"arm_9", false, u"arm_10"},  {u"arm_009", false, u"arm_010"}, {u"leg_", false, u"leg__1"},
        {u"arm_07", false, u"arm_09"},
    };
    for (const Row& row : rows) EXPECT_EQ(model.getUniquePartName(row.base, row.force), row.expected) << row.base.ToUtf8();
    const UnicodeString unique = model.getUniquePartName(longName, false);
    EXPECT_LE(unique.Length(), 32);
    EXPECT_TRUE(unique.EndsWith(u"_1")) << unique.ToUtf8();
}

// Under a lookup scope findPart answers from an index; it must give the
// walk's answer, also for names that several parts carry (names set on the
// field directly, as old files and tests do) and for names nobody has.
TEST(MoModelTest, LookupScopeAnswersAsTheWalk) {
    MoModel model;
    MoPart* late = newPart(u"late");
    MoPart* a = newPart(u"a");
    MoPart* deep = newPart(u"deep");
    MoPart* deeper = newPart(u"deeper");
    model.addPart(nullptr, late, -1);
    model.addPart(nullptr, a, MoTreeInsertPosition::FirstChild);
    model.addPart(a, deep, -1);
    model.addPart(deep, deeper, -1);
    // Walk order: root, a, deep, deeper, late.
    late->name = u"twin";
    deeper->name = u"twin";   // later in insertion, earlier in the walk
    deep->name = u"root";     // the root comes first
    const std::vector<UnicodeString> names = {u"root", u"a", u"twin", u"late", u"deep", u"deeper", u"", u"nobody"};
    std::vector<MoPart*> walked;
    for (const UnicodeString& name : names) walked.push_back(model.findPart(name));
    EXPECT_EQ(walked[0], model.rootPart);
    EXPECT_EQ(walked[2], deeper);
    {
        MoPartLookupScope scope(&model);
        MoPartLookupScope inner(&model);   // inert: the outer one's index stays
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(model.findPart(names[i]), walked[i]) << names[i].ToUtf8();
    }
    {
        MoPartLookupScope scope(&model);
        EXPECT_EQ(model.findPart(u"a"), a);
    }
    // Once the scopes end, a rename shows at once.
    a->name = u"renamed";
    EXPECT_EQ(model.findPart(u"renamed"), a);
    EXPECT_EQ(model.findPart(u"a"), nullptr);
    MoPartLookupScope none(nullptr);   // no model: nothing to index
}

// A reader looks part names up by the UTF-8 bytes it has: the answer must
// be findPart's of the decoded text, under a scope and without one, also
// for names whose UTF-8 does not decode back to them, bytes that are no
// UTF-8 and twins.
TEST(MoModelTest, LookupByStoredBytesAnswersAsTheDecodedName) {
    MoModel model;
    const char16_t loneSurrogateUnits[] = {u'x', char16_t(0xD800), 0};
    const UnicodeString loneSurrogate(loneSurrogateUnits);
    const std::vector<UnicodeString> partNames = {u"arm", u"\u00e4rmel", u"\u8155", loneSurrogate, u"twin", u"twin", u""};
    for (const UnicodeString& name : partNames) {
        MoPart* part = newPart(u"placeholder");
        model.addPart(nullptr, part, -1);
        part->name = name;
    }
    std::vector<std::string> texts = {"nobody", "\xed\xa0\x80", "\xc3", "x\xef\xbf\xbd", "ARM"};
    for (const UnicodeString& name : partNames) texts.push_back(toUtf8String(name));
    std::vector<MoPart*> decoded;
    for (const std::string& text : texts) decoded.push_back(model.findPart(fromUtf8(text.c_str())));
    EXPECT_NE(decoded[texts.size() - partNames.size() + 1], nullptr);   // the non-ASCII name is found
    for (int scoped = 0; scoped < 2; ++scoped) {
        std::unique_ptr<MoPartLookupScope> scope = scoped ? std::make_unique<MoPartLookupScope>(&model) : nullptr;
        // Forward, backward and skipping: the scope tries the part after
        // the last one found first, whatever the order of the questions.
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < texts.size(); ++i) order.push_back(i);
        for (std::size_t i = texts.size(); i-- > 0;) order.push_back(i);
        for (std::size_t i = 0; i < texts.size(); i += 2) order.push_back(i);
        for (std::size_t i : order)
            EXPECT_EQ(model.findPartByUtf8(texts[i].c_str()), decoded[i]) << "text " << i << " scoped " << scoped;
        EXPECT_EQ(model.findPartByUtf8(nullptr), model.findPart(UnicodeString())) << "scoped " << scoped;
    }
}

TEST(MoModelTest, RemovingKeepsTheSubtreeAndUnregistersIt) {
    MoModel model;
    MoPart* a = newPart(u"a");
    MoPart* b = newPart(u"b");
    MoPart* c = newPart(u"c");
    model.addPart(nullptr, a, -1);
    model.addPart(a, b, -1);
    model.addPart(b, c, -1);
    model.removePart(a, false, nullptr, false);
    EXPECT_EQ(model.partsCount(), 1);
    EXPECT_EQ(b->parent, a);
    EXPECT_EQ(c->parent, b);
    for (MoPart* part : {a, b, c}) {
        EXPECT_EQ(part->ownerModel, nullptr);
        EXPECT_EQ(model.nameDic_.count(part->name), 0u);
    }
    EXPECT_TRUE(a->removed);
    model.addPart(nullptr, a, -1);
    EXPECT_FALSE(a->removed);
    EXPECT_EQ(model.partsCount(), 4);
    EXPECT_TRUE(model.isRegistered(a));
    EXPECT_FALSE(model.isRegistered(b));
    // Found by the tree even while not registered.
    EXPECT_EQ(model.findPart(u"c"), c);
    model.removePart(a, true, nullptr, false);
    EXPECT_EQ(model.partsCount(), 1);
}

TEST(MoModelTest, SaveAndLoadKeepTreeBonesAndBindings) {
    MoXmlScratch xml;
    MoModel model;
    MoPart* body = newPart(u"body");
    MoPart* arm = newPart(u"arm", MoPartType::armature);
    MoPart* skin = newPart(u"skin", MoPartType::mesh);
    MoPart* head = newPart(u"head");
    MoPart* bare = newPart(u"bare", MoPartType::mesh);
    model.addPart(nullptr, body, -1);
    model.addPart(body, arm, -1);
    model.addPart(arm, skin, -1);
    model.addPart(nullptr, head, -1);
    model.addPart(head, bare, -1);
    arm->boneIndex = 0;
    model.boneList[u"arm"] = 0;
    skin->meshBind.fromText(u"1 0 100 1.50 2.00,0,");

    const std::string text = xml.write(model);
    MoModel back;
    ASSERT_TRUE(xml.read(text, back));
    EXPECT_EQ(shape(back), shape(model));
    EXPECT_EQ(back.findPart(u"arm")->boneIndex, 0);
    EXPECT_EQ(back.findPart(u"skin")->meshBind.toText(), UnicodeString(u"1 0 100 1.50 2.00,0,"));
    EXPECT_TRUE(back.findPart(u"bare")->meshBind.bindInfos.empty());
    EXPECT_TRUE(back.meshList.empty());
    EXPECT_FALSE(back.meshBindingError);
    EXPECT_EQ(back.nameDic_.size(), 6u);

    // An editor of 5.8 knows neither bones nor bindings.
    const std::string old = xml.write(model, MoEditorVersionId::v5_8);
    EXPECT_FALSE(moContains(old, "boneList"));
    EXPECT_FALSE(moContains(old, "meshList"));
    MoModel older;
    ASSERT_TRUE(xml.read(old, older));
    EXPECT_EQ(older.findPart(u"arm")->boneIndex, -1);
    EXPECT_TRUE(older.findPart(u"skin")->meshBind.bindInfos.empty());
    EXPECT_FALSE(older.meshBindingError);
}

TEST(MoModelTest, LoadRepairsParentsAndReportsBadBindings) {
    MoXmlScratch xml;
    auto part = [](const std::string& name, const std::string& type, int index, int parent) {
        return "<value><name>" + name + "</name><arrayIndex>" + std::to_string(index) + "</arrayIndex><parentIndex>" +
               std::to_string(parent) + "</parentIndex><type>" + type +
               "</type><boundsType>none</boundsType><inheritType>parent</inheritType><alphaBlendType>mix"
               "</alphaBlendType><show>1</show><locked>0</locked></value>";
    };
    // Parent indices outside the list, of the part itself and of a later part.
    const std::string parts = "<partList>" + part("root", "null", 0, -1) + part("a", "normal", 1, 7) +
                              part("b", "mesh", 2, 2) + part("c", "normal", 3, 4) + part("d", "normal", 4, -5) +
                              "</partList>";
    MoLogRecorder log;
    MoModel model;
    ASSERT_TRUE(xml.read(MoXmlScratch::document(parts + "<boneList><item><key>ghost</key>3</item></boneList>"
                                                        "<meshList><value>0,</value><value>1 0 50 0 0,</value></meshList>"),
                         model));
    EXPECT_EQ(shape(model), (std::vector<std::string>{"root<", "a<root", "b<root", "c<root", "d<root"}));
    EXPECT_EQ(log.count(MoLogLevel::warning, u"invalid parent index"), 4);
    EXPECT_TRUE(model.meshBindingError);
    EXPECT_EQ(model.findPart(u"b")->meshBind.bindInfos.size(), 1u);   // the extra binding is dropped

    // A binding token that is not a number fails the document's load.
    MoModel bad;
    EXPECT_THROW(xml.read(MoXmlScratch::document(parts + "<meshList><value>1 0 5x 0 0,</value></meshList>"), bad),
                 EConvertError);
    EXPECT_TRUE(bad.meshList.empty());

    // One part only: it becomes the root.
    MoModel single;
    ASSERT_TRUE(xml.read(MoXmlScratch::document("<partList>" + part("top", "normal", 0, -1) + "</partList>"), single));
    EXPECT_EQ(single.partsCount(), 1);
    EXPECT_EQ(single.rootPart->name, UnicodeString(u"top"));
    EXPECT_EQ(log.count(MoLogLevel::warning, u"The type of root part must be null part. name: top"), 1);
}

TEST(MoModelTest, InstanceReferencesOfOtherPacks) {
    MoAnimePack own, other;
    auto* shown = new MoAnime();
    shown->name = u"Idle";
    shown->animePack = &other;
    other.animes_[u"Idle"] = shown;
    MoPart* instance = newPart(u"inst", MoPartType::instance);
    own.model->addPart(nullptr, instance, -1);
    instance->setRefAnime_(shown);
    EXPECT_EQ(instance->refAnime, UnicodeString(u"Idle"));
    std::vector<MoAnime*> list;
    EXPECT_EQ(own.model->getReferencedAnimes(list), 1);
    EXPECT_EQ(list, std::vector<MoAnime*>{shown});

    MoPart* missing = newPart(u"missing", MoPartType::instance);
    missing->refAnimePack = u"nowhere";
    own.model->addPart(nullptr, missing, -1);
    list.clear();
    EXPECT_EQ(own.model->getReferencedAnimes(list), 0);
}

TEST(MoModelTest, AddPartCommandOwnsThePartWhileUndone) {
    MoModel model;
    MoPart* a = newPart(u"a");
    auto undo = std::unique_ptr<MoUndoCommand>(MoModel::createAddPartUndo(&model, nullptr, a, -1));
    undo->perform();
    EXPECT_EQ(model.findPart(u"a"), a);
    undo->revert();
    EXPECT_EQ(model.partsCount(), 1);
    EXPECT_FALSE(model.isRegistered(a));
    undo->perform();
    EXPECT_TRUE(model.isRegistered(a));
    undo->revert();
    undo.reset();   // undone: the part goes with the command (LeakSanitizer)

    MoPart* b = newPart(u"b");
    undo.reset(MoModel::createAddPartUndo(&model, nullptr, b, -1));
    undo->perform();
    undo.reset();   // done: the part stays in the model
    EXPECT_EQ(model.findPart(u"b"), b);
}
