/*
 * Builds the tool bar's widget tree once, in the constructor, and then only changes texts,
 * colours, images and visibility on it. Each control carries a command number, and Notify turns a
 * press on that number into a call on the player, the canvas core or the controller. Frame
 * visibility is written back to the layout view options, and MoCreateLayoutToolBar reads it from
 * there for the next bar. The loop flag belongs to the player; Update copies it onto the button.
 */
#include "app/views/layout/MoLayoutToolBar.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/foundation/MoShellHost.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/views/layout/MoLayoutCore.h"
#include "platform/ui/Bitmap.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>

using namespace MoGLWidgets;

namespace {

const MoRgba<float> kButtonWhite(1, 1, 1, 1);
const MoRgba<float> kClear(0, 0, 0, 0);
const MoRgba<float> kImageTint(1, 1, 1, 0.8f);
// Behind a hovered or checked playback button.
const MoRgba<float> kPlaybackHighlight(0.5f, 0.8f, 0.9f, 1.0f);

// Selects a rectangle of a texture for one image of a button. No pixels are copied, so the texture
// must outlive the quad. Position, size and both colours are written each time, which lets
// SetSetupMode call this again on a button without clearing anything first.
void cut(TexturedQuad& image, TextureEntry* texture, int x, int y, int width, int height, const MoRgba<float>& tint,
         const MoRgba<float>& background) {
    image.image = texture;
    image.sourceX = x;
    image.sourceY = y;
    image.sourceWidth = width;
    image.sourceHeight = height;
    image.imageColor = tint;
    image.backgroundColor = background;
}

void setWide(Label* label, const wchar_t* text) {
    std::size_t i = 0;
    // At most 255 characters are copied, which leaves index 255 free for the terminator written
    // after the loop. An empty text ends the loop at once and gives an empty label.
    for (; text[i] && i < 255; ++i) label->text[i] = static_cast<char32_t>(text[i]);
    label->text[i] = 0;
}

// Bounded wide formatting into the label: longer output is cut at 255
// characters.
void formatInto(Label* label, const wchar_t* format, ...) {
    wchar_t text[256] = {};
    std::va_list arguments;
    va_start(arguments, format);
    std::vswprintf(text, 256, format, arguments);
    va_end(arguments);
    text[255] = 0;
    setWide(label, text);
}

// The project's decimal digits, as a precision the formatter can take
// whatever the project file said.
int decimalDigits() {
    const MoProject* project = gController.getProject();
    // Without a project the lines show two digits. A stored value of 12 gives 9 and -1 gives 0, so
    // the formatter never gets a negative precision.
    return project ? std::clamp(project->settings_.useDecimalDigit, 0, 9) : 2;
}

// Null while the options do not exist; callers test for that and then neither read nor store frame
// visibility.
MoLayoutViewSettings* toolBarViewSettings() { return gOptions ? &gOptions->layoutViewSettings : nullptr; }

} // namespace

bool SetupModeBttton::MouseMove(std::int32_t x, std::int32_t y) {
    Button::MouseMove(x, y);
    return false;
}

// The order matters. The textures come first because the Init methods cut button images from them,
// and InitFPSCtrl comes last because it ends in SetSetupMode, which writes to the playback buttons
// made by InitTimeCtrl.
MoLayoutToolBar::MoLayoutToolBar()
    : toolBarSheet(MoLoadBitmapResource(u"LoAnimToolBar")), setupImage(MoLoadBitmapResource(u"mode_setup")),
      animationImage(MoLoadBitmapResource(u"mode_anm")) {
    toolBarTexture = AddTexture(toolBarSheet.get());
    setupTexture = AddTexture(setupImage.get());
    animationTexture = AddTexture(animationImage.get());
    InitTimeCtrl();
    InitInfomationCtrl();
    InitFPSCtrl();
}

// The widgets go before the bitmaps their textures were made from.
MoLayoutToolBar::~MoLayoutToolBar() {
    DeleteTexture();
    SetRoot(nullptr);
}

// Creates a widget, fills in command, place and size, and hands it to the parent. The tree owns it
// from then on, so the returned pointer is only for access and must not be deleted.
template <class T>
T* MoLayoutToolBar::add(Node* parent, std::int32_t command, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height) {
    auto* widget = new T;
    widget->commandId = command;
    widget->setPosition(x, y);
    widget->setSize(width, height);
    parent->AddChild(widget);
    return widget;
}

Frame* MoLayoutToolBar::addFrame(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                 std::int32_t alignment) {
    // The command -1 matches no case in Notify, so a frame itself triggers no action.
    Frame* frame = add<Frame>(root, -1, x, y, width, height);
    frame->anchor = alignment;
    frame->fillColor = MoRgba<float>(0.2f, 0.2f, 0.2f, 0.7f);
    frame->outlineColor = MoRgba<float>(0.4f, 0.4f, 0.4f, 0.7f);
    frame->outlineWidth = 1;
    return frame;
}

Label* MoLayoutToolBar::addLabel(Node* parent, std::int32_t x, std::int32_t y, const char* text) {
    Label* label = add<Label>(parent, 0, x, y, 0, 0);
    label->textColor = kButtonWhite;
    formatInto(label, L"%s", text);
    return label;
}

Button* MoLayoutToolBar::addSheetButton(Node* parent, std::int32_t command, std::int32_t x, std::int32_t y,
                                        std::int32_t cutX, std::int32_t cutY, std::int32_t width,
                                        std::int32_t height) {
    Button* button = add<Button>(parent, command, x, y, width, height);
    cut(button->normalImage, toolBarTexture, cutX, cutY, width, height, kImageTint, kClear);
    cut(button->highlightImage, toolBarTexture, cutX, cutY, width, height, kImageTint, kClear);
    return button;
}

void MoLayoutToolBar::InitTimeCtrl() {
    // The x of 321 puts this frame directly to the right of the information frame, which starts at
    // 1 and is 320 wide.
    timeFrame = addFrame(321, 128, 256, 36, Bottom);
    for (int i = 0; i < 7; ++i) {
        // Index i is both the command and the place in the sheet. Button 3, for example, has
        // command 3, sits at x 120 and shows the 16 by 16 cut starting at x 64. SetSetupMode
        // repeats the cut formula, so the two must change together.
        playbackButtons[i] = addSheetButton(timeFrame, i, 48 + 24 * i, 4, 16 + 16 * i, 0, 16, 16);
        playbackButtons[i]->highlightImage.backgroundColor = kPlaybackHighlight;
    }
    playbackButtons[6]->checkable = true;
    playbackButtons[6]->Check(MoAnimePlayer::instance()->loop);
    // At y -16 with a height of 16, the tab ends exactly at the frame's upper edge.
    timeTab = addSheetButton(timeFrame, 7, 0, -16, 0, 16, 128, 16);
    frameCounterLabel = addLabel(timeFrame, 4, 26, "0/0");
}

void MoLayoutToolBar::InitInfomationCtrl() {
    infoFrame = addFrame(1, 128, 320, 58, Bottom);
    infoTab = addSheetButton(infoFrame, 8, 0, -16, 0, 32, 128, 16);
    positionLabel = addLabel(infoFrame, 8, 12, "(-) XY Position ( 0.000, 0.000 )");
    scaleLabel = addLabel(infoFrame, 8, 28, "(-) XY Scale ( 0.000 , 0.000 )");
    rotationLabel = addLabel(infoFrame, 8, 44, "(-) Z Rotation ( 0.0000 )");
    // Invisible hit areas over the three lines.
    for (int i = 0; i < 3; ++i) {
        // The commands 10, 11 and 12 select position, scale and rotation in Notify. The rows cover
        // y 4 to 20, 20 to 36 and 36 to 52, without gaps, so the label positions 12, 28 and 44 are
        // the middles of the rows.
        lineButtons[i] = add<Button>(infoFrame, 10 + i, 8, 4 + 16 * i, 300, 16);
        // No texture and an alpha of 0 keep the button unseen both at rest and when highlighted.
        cut(lineButtons[i]->normalImage, nullptr, 0, 0, 0, 0, MoRgba<float>(1, 1, 1, 0), kClear);
        cut(lineButtons[i]->highlightImage, nullptr, 0, 0, 0, 0, MoRgba<float>(1, 1, 1, 0), kClear);
    }
}

void MoLayoutToolBar::InitFPSCtrl() {
    statsFrame = addFrame(1, 1, 370, 60, Top);
    statsTab = addSheetButton(statsFrame, 9, 0, 58, 0, 48, 128, 16);
    // Created with no size, because SetSetupMode gives it the width of the word it shows. Its y of
    // 74 is the tab's 58 plus the tab's height of 16.
    setupModeButton = add<SetupModeBttton>(statsFrame, 14, 0, 74, 0, 0);
    SetSetupMode(gController.IsModeSetup());
}

// Changes only the look; the mode itself is held by the controller. It can be called repeatedly,
// since each call sets the images of the mode button and of all seven playback buttons anew. Both
// buttons and textures must exist already.
void MoLayoutToolBar::SetSetupMode(bool setup) {
    setupMode = setup;
    TextureEntry* word = setup ? setupTexture : animationTexture;
    // The two words have images of different widths, and the same width serves for the cut and for
    // the button, so the clickable area matches the visible word.
    const int width = setup ? 80 : 122;
    cut(setupModeButton->normalImage, word, 0, 0, width, 24, MoRgba<float>(1, 1, 1, 0.75f), kClear);
    cut(setupModeButton->highlightImage, word, 0, 0, width, 24, kButtonWhite, kClear);
    setupModeButton->setSize(width, 24);
    // In setup mode the playback buttons do nothing: half strength.
    const MoRgba<float> tint(1, 1, 1, setup ? 0.4f : 0.8f);
    const MoRgba<float> highlight(0.5f, 0.8f, 0.9f, setup ? 0.5f : 1.0f);
    for (int i = 0; i < 7; ++i) {
        cut(playbackButtons[i]->normalImage, toolBarTexture, 16 + 16 * i, 0, 16, 16, tint, kClear);
        cut(playbackButtons[i]->highlightImage, toolBarTexture, 16 + 16 * i, 0, 16, 16, tint, highlight);
    }
}

// Must be called after each change of the stats frame's visibility. Shown, the tab is at 58 and
// the mode button at 74; hidden, they move up to -2 and 14, into the space the frame has left.
void MoLayoutToolBar::placeStatsTab() {
    statsTab->position.y = statsFrame->visible ? 58.0f : -2.0f;
    setupModeButton->position.y = statsTab->position.y + 16.0f;
}

// Without a canvas core the event is dropped whole, playback commands included. Only a mouse press
// runs a command, but every other event still reaches the canvas update at the end.
void MoLayoutToolBar::Notify(Node* node, Event event) {
    MoLayoutCore* core = MoLayoutCoreHolder::myInst ? MoLayoutCoreHolder::myInst->core() : nullptr;
    if (!core) return;
    if (event == MouseDownEvent) {
        const bool setup = gController.IsModeSetup();
        MoAnimePlayer* player = MoAnimePlayer::instance();
        MoLayoutViewSettings* settings = toolBarViewSettings();
        // Stores a frame's new visibility in the option named by the member pointer, so the three
        // tab cases share one test for missing options.
        const auto remember = [settings](bool MoLayoutViewSettings::*key, bool on) {
            if (settings) settings->*key = on;
        };
        switch (node->commandId) {
        case 0: if (!setup) player->gotoStartFrame(); break;
        case 1: if (!setup) player->step(-1.0f); break;
        case 2: if (!setup) player->stop(); break;
        case 3: if (!setup) player->play(); break;
        case 4: if (!setup) player->step(1.0f); break;
        case 5: if (!setup) player->gotoEndFrame(); break;
        case 6:
            if (!setup) {
                // The button's checked state becomes the player's loop flag, and the shell's
                // command is given the same state. In setup mode neither is touched, and the next
                // Update sets the button back to the player's flag.
                player->loop = playbackButtons[6]->checked == 1;
                if (MoShellHost* shell = MoGetShellHost()) shell->SetCommandChecked(u"AnimeToggleLoop", player->loop);
            }
            break;
        case 7:
            timeFrame->visible = !timeFrame->visible;
            remember(&MoLayoutViewSettings::timeTabOn, timeFrame->visible);
            break;
        case 8:
            infoFrame->visible = !infoFrame->visible;
            remember(&MoLayoutViewSettings::infoTabOn, infoFrame->visible);
            break;
        case 9:
            statsFrame->visible = !statsFrame->visible;
            // Moves the tab along with the frame; otherwise it would stay at the place for the
            // previous visibility.
            placeStatsTab();
            remember(&MoLayoutViewSettings::fpsTabOn, statsFrame->visible);
            break;
        case 10:
        case 11:
        case 12:
            // Position, scale, rotation: the arrow keys' modes 0, 2, 1.
            core->ChangeKeyControlMode(node->commandId == 10 ? 0 : node->commandId == 11 ? 2 : 1);
            // Clears the flag of a key operation in progress when the mode is chosen by a click.
            core->keyOperationActive = false;
            break;
        case 14:
            gController.ToggleSetupMode();
            if (MoUsageStatsHost* stats = MoGetControllerHosts().usageStats)
                stats->addToggleSetupTrigger(u"glbutton_Layout");
            break;
        default:
            break;
        }
    }
    core->updateView();
}

// The flag can also change outside this bar, so the button is set from the player and not the
// other way round.
void MoLayoutToolBar::Update() { playbackButtons[6]->Check(MoAnimePlayer::instance()->loop); }

UnicodeString MoLayoutToolBar::shortcutNameFor(const UnicodeString& command) {
    return gGxGuiShell ? gGxGuiShell->GetShortCutTextForCommand(command, MoWindowKeyTarget(MoWindowId::layout)) : UnicodeString();
}

void MoLayoutToolBar::SetXYPositon(float x, float y, const MoRgba<float>& colour) {
    const int digits = decimalDigits();
    // Each value takes two arguments, the precision and then the number, because of the star in
    // the format. With two digits, 1.5 becomes "1.50"; the 4 is a minimum width, so larger numbers
    // are not cut. The temporary wide string lives until the call ends, which is long enough for
    // its c_str pointer.
    formatInto(positionLabel, L"(%ls) XY Position ( %4.*f, %4.*f )", shortcutNameFor(u"LoTransMode").ToWide().c_str(),
               digits, double(x), digits, double(y));
    positionLabel->textColor = colour;
}

void MoLayoutToolBar::SetXYScale(float x, float y, const MoRgba<float>& colour) {
    const int digits = decimalDigits();
    formatInto(scaleLabel, L"(%ls) XY Scale ( %4.*f, %4.*f )", shortcutNameFor(u"LoScaleMode").ToWide().c_str(),
               digits, double(x), digits, double(y));
    scaleLabel->textColor = colour;
}

void MoLayoutToolBar::SetRotationZ(float angle, const MoRgba<float>& colour) {
    formatInto(rotationLabel, L"(%ls) Z Rotation ( %4.*f )", shortcutNameFor(u"LoRotationMode").ToWide().c_str(),
               decimalDigits(), double(angle));
    rotationLabel->textColor = colour;
}

void MoLayoutToolBar::SetFrameCounter(std::int32_t current, std::int32_t last, std::int32_t count,
                                      std::int32_t rate) {
    if (last < 0) last = 0;
    // A rate of zero gives 0 seconds in place of a division by zero. With 30 frames at a rate of
    // 60, the label ends in "(0030, 0.500sec)".
    const float seconds = rate != 0 ? float(count) * (1.0f / float(rate)) : 0.0f;
    formatInto(frameCounterLabel, L"%04d / %04d (%04d, %.3fsec)\n", current, last, count, double(seconds));
}

MoLayoutToolBar* MoCreateLayoutToolBar() {
    auto* bar = new MoLayoutToolBar;
    const MoLayoutViewSettings* settings = toolBarViewSettings();
    // Without options all three frames start hidden. Visibility is set before placeStatsTab, which
    // reads it to place the stats tab and the mode button.
    bar->infoFrame->visible = settings && settings->infoTabOn;
    bar->statsFrame->visible = settings && settings->fpsTabOn;
    bar->timeFrame->visible = settings && settings->timeTabOn;
    bar->placeStatsTab();
    return bar;
}
