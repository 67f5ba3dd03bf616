// What each canvas frame shows about the animation and the current part in
// the GL tool bar (frame counter, position, scale and rotation lines), and
// the frame statistics drawn last over the tool bar's stats frame.

#include "app/views/layout/MoLayoutCore.h"

#include "app/gl/MoFrameTimeMeter.h"
#include "app/gl/MoGLDraw.h"
#include "app/gl/MoGLFont.h"
#include "app/model/MoAnime.h"
#include "app/editing/MoAnimeNavigation.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartState.h"
#include "app/views/layout/LayoutCore.h"
#include "app/views/layout/MoLayoutToolBar.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cwchar>

namespace {

const MoRgba<float> kTextWhite(1, 1, 1, 1);

// A bar's length: 100 pixels per frame budget, at most 210; a ratio that is
// no number fills it.
int barLength(double ratio) {
    // std::min would pass a NaN first argument through, since comparisons with it are false, and
    // casting NaN to int is undefined.
    if (std::isnan(ratio)) return 210;
    // A ratio of 1.5 gives 150 pixels, and 3 is cut to 210. The limit is applied before the cast,
    // so a huge or infinite ratio can't overflow the int.
    return static_cast<int>(std::min(100.0 * ratio, 210.0));
}

// One line of bounded wide formatting at a screen point.
void drawLine(MoGLTextRenderer& renderer, float x, float y, const wchar_t* format, ...) {
    wchar_t text[256] = {};
    std::va_list arguments;
    va_start(arguments, format);
    std::vswprintf(text, 256, format, arguments);
    va_end(arguments);
    // vswprintf reports failure when the text doesn't fit, and its result isn't read here; this
    // terminator keeps the copy below within the buffer.
    text[255] = 0;
    char32_t wide[256] = {};
    for (int i = 0; i < 255 && text[i]; ++i) wide[i] = static_cast<char32_t>(text[i]);
    renderer.DrawText(MoVector2(x, y), wide, &kTextWhite);
}

} // namespace

void MoLayoutCore::updateFrameCounter() {
    // Without a decoder or an animation these values go to the tool bar as they are, so the last
    // frame is -1 and the counts are 0.
    int current = 0, last = -1, count = 0, rate = 0;
    const MoAnimePlayer* player = MoAnimePlayer::instance();
    const MoAnime* shown = player->decoder ? player->decoder->getAnime() : nullptr;
    if (shown) {
        current = static_cast<int>(player->decoder->currentFrame);
        last = shown->settings.frameCount - 1;
        rate = shown->settings.fps;
        // Both ends belong to the range: frames 10 to 19 count as 10. The last frame above is an
        // index instead, 59 for 60 frames.
        count = shown->settings.endFrame - shown->settings.startFrame + 1;
        const int range = player->playRangeEnd - player->playRangeStart + 1;
        // A set play range replaces the animation's own length. An end one before the start counts
        // as 0 and is passed over, which keeps the animation's count.
        if (player->playRangeSet && range != 0) count = range;
    }
    if (toolBar) toolBar->SetFrameCounter(current, last, count, rate);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void MoLayoutCore::updateInformationControl() {
    updateFrameCounter();
    const MoPartState* state = partsSelecter.selectedParts.empty() ? nullptr : getCurrentPartState();
    updateCurrentPartPos();
    MoVector2 position, scale;
    float rotation = 0.0f;
    if (state) {
        const MoVector3 world = state->getWorldPosition();
        // The position shown is the part's world position, while scale and rotation are taken
        // straight from its state.
        position = MoVector2(world.x, world.y);
        scale = state->scale;
        rotation = state->rotation.z;
    }
    // Tested only now, because the frame counter and the current part's position are updated even
    // without a tool bar.
    if (!toolBar) return;
    // The line the arrow keys act on is drawn in the gizmo's colour.
    const MoRgba<float> gizmo = getLayoutColor("Gizmo");
    toolBar->SetXYPositon(position.x, position.y, keyControlMode == 0 ? gizmo : kTextWhite);
    // Modes 0, 1 and 2 stand for position, rotation and scale, the same numbers recvKeyDownEvent
    // acts on; the two must stay in step.
    toolBar->SetXYScale(scale.x, scale.y, keyControlMode == 2 ? gizmo : kTextWhite);
    toolBar->SetRotationZ(rotation, keyControlMode == 1 ? gizmo : kTextWhite);
    toolBar->SetParentalRelation(isParentalRelation(), kTextWhite);
}

void MoLayoutCore::drawPerformanceOverlay() {
    const MoAnimePlayer* player = MoAnimePlayer::instance();
    // These exits come before beginScreenSpace, so it stays paired with endScreenSpace.
    if (!toolBar || !toolBar->statsFrame->visible || !player->decoder) return;
    beginScreenSpace();
    glBindTexture(GL_TEXTURE_2D, 0);
    const MoVector2 view = LayoutCore::getLayoutOpenGLScreenSize();
    // The origin is the middle of the view: 800 by 600 gives left -400 and top 300. With no margin
    // the first text line then starts at x -384, y 288.
    const int left = -static_cast<int>(view.x) / 2, top = static_cast<int>(view.y) / 2;
    const MoVector2 margin = toolBar->statsFrame->margin;
    MoGLTextRenderer renderer;
    renderer.flipY = true;   // y points up here

    const MoFrameTimeMeter& meter = getFrameTimeMeter();
    float x = float(left) + 16 + margin.x, y = float(top) - 12 - margin.y;
    drawLine(renderer, x, y, L"fps = %03.1f \n", double(meter.getDisplayedRate()));
    y -= 16;
    drawLine(renderer, x, y, L"fps min = %03.1f \n", double(meter.getRateAtPeak()));
    y -= 16;

    // Frame-time bars against the animation's frame budget.
    const MoAnime* shown = player->decoder->getAnime();
    // At 30 frames per second the budget is about 33.3 milliseconds. With no animation the
    // floating-point division by zero gives infinity, so finite times become a ratio of 0 and the
    // bars have no length.
    const double budget = 1000.0 / double(shown ? shown->settings.fps : 0);
    const double average = meter.getAverage() / budget, slowest = double(meter.getPeakAverage()) / budget;
    MoRgba<float> bar(0, 0, 1, 1);
    // The tests run in rising order and the later one wins: a ratio of 1.2 turns the bar magenta,
    // 1.6 red, and up to 1.1 it stays blue.
    if (average > 1.1) bar = MoRgba<float>(1, 0, 1, 1);
    if (average > 1.5) bar = MoRgba<float>(1, 0, 0, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    const int bx = static_cast<int>(x), by = static_cast<int>(y);
    DrawTexturedRect(bx, by - 1, barLength(average), 8, bar);
    DrawTexturedRect(bx, by - 8, barLength(slowest), 4, MoRgba<float>(0.8f, 0.2f, 0.2f, 1));
    // The scale goes over the bars: the line spans two frame budgets, and the mark at 100 pixels
    // is exactly one, so a bar beyond it means frames over budget.
    DrawTexturedRect(bx, by, 200, 1, kTextWhite);
    DrawTexturedRect(bx + 100, by, 1, 8, kTextWhite);

    // The second column starts 200 pixels right of the first, back at the height of its first
    // line.
    x = float(left) + 216 + margin.x;
    y = float(top) - 12 - margin.y;
    drawLine(renderer, x, y, L"DrawSprite = %d \n", player->decoder->drawnCount);
    drawLine(renderer, x, y - 16, L"DrawCall = %d \n", MoAnimeNavigation::GetDrawCallCount());
    endScreenSpace();
}
