/*
 * Builds the world the timeline tests run in: options, texts, a shell on an empty main form, a
 * project with one pack, and a timeline panel showing its animation "walk". The constructor sets
 * these up in order of dependence, and the destructor takes the panel down first and the things it
 * refers to afterwards. The parts and keys are chosen so that each row shows a different state,
 * and tests rely on their exact frames. The paint helpers run the panel's handlers into bitmaps,
 * so tests can compare pixels with the back buffers.
 */
#include "tests/app/views/timeline/TimelineFixture.h"

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Menus.h"
#include "platform/ui/QtInput.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/app/shell/GxShellSeam.h"

#include <gtest/gtest.h>

namespace {

// Adds the part as the parent's last child, so the order of the calls is the order of the
// siblings. The parent must already be in the model, and the new part is left to the model.
MoPart* makePart(MoModel* model, MoPart* parent, const char16_t* name, MoPartType type) {
    auto* part = new MoPart();
    part->name = name;
    part->type = type;
    model->addPart(parent, part, MoTreeInsertPosition::LastChild);
    return part;
}

}  // namespace

void TimelineFixture::addKey(MoPartAnime* partAnime, MoAttributeKind kind, int frame, MoInterpolationType interpolation,
                             bool hidden) {
    // A reference to the map's slot: the first key of a kind finds null there and creates the
    // track in place, and later keys of that kind join it.
    MoAttribute*& track = partAnime->attrKeyListDic_[kind];
    if (!track) track = new MoAttribute(kind, partAnime);
    auto* key = new MoKeyframe();
    key->time = frame;
    key->ipType = interpolation;
    key->value = MoKeyValue::create(kind);
    // Only HIDE keys take the given value. For other kinds the parameter is ignored and the key
    // keeps the value it was created with.
    if (kind == MoAttributeKind::HIDE) key->value->set(hidden);
    track->addKeyframe(key);
}

TimelineFixture::TimelineFixture() {
    // The application object is shared by the whole test process, so only the first fixture
    // initializes it.
    if (!Application->Initialized()) Application->Initialize();
    options = std::make_unique<MoOptions>();
    gOptions = options.get();
    texts = std::make_unique<MoTestTexts>();
    mainForm = new TForm(nullptr);
    GxGuiShell::InitParam param;
    param.mainForm = mainForm;
    param.mainMenu = new TMainMenu(mainForm);
    param.mainMenu->SetParent(mainForm);
    // Commands are recorded instead of run. The callback holds this fixture, so the destructor
    // shuts the shell down before the fixture is gone.
    param.onDispatchCommand = [this](const UnicodeString& command) { dispatched.push_back(command); };
    EXPECT_TRUE(GxGuiShell::Init(param));
    initEnumDisplayNames();
    // Lives until the constructor returns, so building the model and the panel's first Rebuild
    // happen without undo recording.
    MoUndoRecordingGuard recordingOff;
    project = new MoProject();
    pack = new MoAnimePack();
    pack->name = u"pack";
    project->addAnimePack(pack);
    MoModel* model = pack->model;
    root = model->getRootPart();
    // The tree is body with arm and hand, finger under hand, then head, legs, shadow and holder
    // under the root.
    body = makePart(model, root, u"body", MoPartType::normal);
    arm = makePart(model, body, u"arm", MoPartType::normal);
    hand = makePart(model, body, u"hand", MoPartType::normal);
    finger = makePart(model, hand, u"finger", MoPartType::normal);
    head = makePart(model, root, u"head", MoPartType::normal);
    legs = makePart(model, root, u"legs", MoPartType::normal);
    shadow = makePart(model, root, u"shadow", MoPartType::instance);
    holder = makePart(model, root, u"holder", MoPartType::null);
    // One special state per part: attribute lines open, hidden, locked, and an instance whose
    // animation "gone" does not exist in the pack.
    body->expandAttribute = true;
    arm->show = false;
    hand->locked = true;
    shadow->refAnimePack = u"pack";
    shadow->refAnime = u"gone";

    setup = pack->createAnime(u"Setup", true, true);
    // The legs are keyed in the setup animation as well as in "walk", the only part with keys in
    // both.
    MoPartAnime* legsSetup = setup->getOrCreatePartAnime(legs, -1);
    addKey(legsSetup, MoAttributeKind::POSX, 0);
    addKey(legsSetup, MoAttributeKind::SCLX, 0);

    anime = pack->createAnime(u"walk", true, false);
    anime->settings.frameCount = kFrames;
    anime->settings.endFrame = kFrames - 1;
    MoPartAnime* a = anime->getOrCreatePartAnime(body, -1);
    // Three keys with three interpolations, so each stretch between keys is of a different type.
    // The HIDE keys hide the body from frame 10 until 20.
    addKey(a, MoAttributeKind::POSX, 0, MoInterpolationType::linear);
    addKey(a, MoAttributeKind::POSX, 10, MoInterpolationType::bezier);
    addKey(a, MoAttributeKind::POSX, 20, MoInterpolationType::none);
    addKey(a, MoAttributeKind::HIDE, 10, MoInterpolationType::none, true);
    addKey(a, MoAttributeKind::HIDE, 20, MoInterpolationType::none, false);
    a = anime->getOrCreatePartAnime(arm, -1);
    addKey(a, MoAttributeKind::POSX, 5);
    addKey(a, MoAttributeKind::POSX, 15);
    a = anime->getOrCreatePartAnime(hand, -1);
    addKey(a, MoAttributeKind::POSX, 3, MoInterpolationType::none);
    a = anime->getOrCreatePartAnime(head, -1);
    addKey(a, MoAttributeKind::HIDE, 0, MoInterpolationType::none, false);
    // USER and POSX share frame 4, so one part-line cell stands for keys of two attributes.
    addKey(a, MoAttributeKind::USER, 4);
    addKey(a, MoAttributeKind::POSX, 4);
    a = anime->getOrCreatePartAnime(legs, -1);
    addKey(a, MoAttributeKind::POSX, 5);
    a = anime->getOrCreatePartAnime(holder, -1);
    addKey(a, MoAttributeKind::CELL, 0);
    addKey(a, MoAttributeKind::POSY, 0);

    // The controller and the project's current animation are set before the panel is created and
    // rebuilt from that animation.
    gController.project = project;
    project->setCurrentAnime(anime);
    panel = TFrameControlFloating::CreateInstance(nullptr);
    panel->SetBounds(0, 0, 1057, 808);
    panel->Rebuild(anime);
    panel->setContentUsable(true);
}

TimelineFixture::~TimelineFixture() {
    // The panel's rows refer to parts of the project, so it goes before the project, and the
    // controller lets go of the project before that is deleted. The shell was given the main form
    // and is destroyed before it.
    delete panel;
    gController.project = nullptr;
    delete project;
    GxGuiShell::Destroy();
    GxGuiShell::ResetForTest();
    delete mainForm;
    texts.reset();
    // The options member is freed only after this body has run, so the global pointer is cleared
    // first.
    gOptions = nullptr;
}

// Returns the panel's own row and not a copy, so a test can change its state, such as m_bSelected,
// and then paint. The part must have a row.
FrameControlRow& TimelineFixture::row(MoPart* part) const {
    FrameControlRow* found = panel->FindPartRow(part);
    EXPECT_NE(found, nullptr);
    return *found;
}

std::unique_ptr<TBitmap> TimelineFixture::paintChart() const {
    // The image has exactly the chart's size, so its pixel positions match those of the back
    // buffer it is compared with.
    auto image = std::make_unique<TBitmap>(int(panel->Chart->Width()), int(panel->Chart->Height()));
    TCanvas* canvas = MoBitmapCanvas(*image);
    canvas->BeginScene();
    panel->ChartPaint(panel->Chart, canvas, image->BoundsF());
    canvas->EndScene();
    return image;
}

// The same for the part tree, through its own paint handler.
std::unique_ptr<TBitmap> TimelineFixture::paintTree() const {
    auto image = std::make_unique<TBitmap>(int(panel->Tree->Width()), int(panel->Tree->Height()));
    TCanvas* canvas = MoBitmapCanvas(*image);
    canvas->BeginScene();
    panel->TreePaint(panel->Tree, canvas, image->BoundsF());
    canvas->EndScene();
    return image;
}

// Only the attribute lines are switched on; the other fields keep their defaults.
FrameControlPaintContext TimelineFixture::plainContext() {
    FrameControlPaintContext context;
    context.showAttrLines = true;
    return context;
}

void TimelineFixture::showActive() {
    // The shell's mouse hooks, which the main window installs, record the
    // event a context menu opens at.
    gxWatchMouseEvents();
    panel->Show();
    gGxGuiShell->RegisterFormView(panel);
    // The native window is activated before the panel, and the activation arrives through the
    // event loop, so events are processed before a test asks whether the application is active.
    MoWidgetOfForm(panel)->activateWindow();
    panel->Activate();
    MoUiTest::ProcessEvents(20);
}
