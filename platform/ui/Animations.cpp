/*
 * Fades an image control between two bitmaps over a set time. Hooking the parent's hover handlers
 * leads to ParentMouseOver, which matches the new state against the two trigger texts and calls
 * Start in the right direction. Start notes the clock and turns on the timer; each tick turns
 * elapsed time into a fraction that apply draws as a frame. The last tick goes through Stop, which
 * shows the end frame and then reports OnFinish.
 */
#include "platform/ui/Animations.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <chrono>

MO_DEFINE_CLASS(TBitmapAnimation, TFmxObject)

namespace {

// The steady clock does not jump when the system time is changed, so only differences between two
// readings mean anything.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The state a trigger text asks for: 1 true, 0 false, -1 no mouse-over trigger.
int mouseOverTrigger(const UnicodeString& trigger) {
    if (trigger == u"IsMouseOver=true") return 1;
    if (trigger == u"IsMouseOver=false") return 0;
    return -1;
}

// Adding 0.5 before the cast, which truncates, rounds to nearest: mix(10, 20, 0.25) gives 12.5 +
// 0.5 = 13.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t) {
    return std::uint8_t(std::clamp(float(a) + (float(b) - float(a)) * t + 0.5f, 0.0f, 255.0f));
}

}  // namespace

TBitmapAnimation::TBitmapAnimation(TComponent* owner)
    : TFmxObject(owner), start_(std::make_unique<TBitmap>()), stop_(std::make_unique<TBitmap>()) {
    timer_ = new TTimer(this);
    timer_->SetEnabled(false);
    timer_->SetInterval(15);
    timer_->OnTimer = [this](TObject*) { tick(); };
}

TBitmapAnimation::~TBitmapAnimation() = default;

void TBitmapAnimation::ParentChanged() {
    // The parent's hover events drive the triggers; its own handlers still run.
    auto* control = Parent() ? Parent()->AsControl() : nullptr;
    // A repeated notification for the control hooked last must not wrap its handlers again, or one
    // hover would reach ParentMouseOver twice.
    if (!control || control == hookedParent_) return;
    hookedParent_ = control;
    // The new handlers stay on the control and can outlive this animation. They test the token
    // after the earlier handler has run, because that handler may itself delete the animation.
    const std::weak_ptr<const void> life = LifeToken();
    TNotifyEvent enter = control->OnMouseEnter, leave = control->OnMouseLeave;
    control->OnMouseEnter = [this, life, enter](TObject* sender) {
        if (enter) enter(sender);
        if (!life.expired()) ParentMouseOver(true);
    };
    control->OnMouseLeave = [this, life, leave](TObject* sender) {
        if (leave) leave(sender);
        if (!life.expired()) ParentMouseOver(false);
    };
}

void TBitmapAnimation::ParentMouseOver(bool over) {
    if (!enabled_) return;
    // A text that is no mouse-over trigger yields -1, which equals neither 0 nor 1. If both
    // triggers match, the forward one wins.
    if (mouseOverTrigger(trigger_) == int(over))
        Start(false);
    else if (mouseOverTrigger(triggerInverse_) == int(over))
        Start(true);
}

void TBitmapAnimation::Start(bool inverse) {
    inverse_ = inverse;
    running_ = true;
    startedAt_ = nowSeconds();
    // Shows the first frame at once instead of leaving the old picture up until the first tick.
    apply(0);
    timer_->SetEnabled(true);
}

void TBitmapAnimation::Stop() {
    if (!running_) return;
    timer_->SetEnabled(false);
    apply(1);
    // Cleared before OnFinish, so a handler may call Start again without its new run being marked
    // as stopped.
    running_ = false;
    if (OnFinish) OnFinish(this);
}

void TBitmapAnimation::tick() {
    // Progress comes from the clock, not from counting ticks, so late ticks skip frames but do not
    // stretch the run: 0.05 s into 0.2 s is 0.25. A duration of zero ends on the first tick.
    const float t = duration_ > 0 ? float((nowSeconds() - startedAt_) / duration_) : 1.0f;
    if (t >= 1) {
        Stop();
        return;
    }
    apply(t);
}

void TBitmapAnimation::apply(float t) {
    auto* image = dynamic_cast<TImage*>(Parent());
    if (!image || propertyName_ != u"Bitmap") return;
    if (inverse_) t = 1 - t;
    const TBitmap* from = start_.get();
    const TBitmap* to = stop_.get();
    // Bitmaps that are empty or differ in size cannot be mixed pixel by pixel, so the picture
    // switches halfway instead. As t is already flipped for an inverse run, 0 means the start
    // bitmap in both directions.
    if (t <= 0 || to->IsEmpty() || from->IsEmpty() || from->Width() != to->Width() ||
        from->Height() != to->Height()) {
        image->SetBitmap(t < 0.5f ? from : to);
        return;
    }
    if (t >= 1) {
        image->SetBitmap(to);
        return;
    }
    TBitmap blend(to->Width(), to->Height());
    blend.SetBitmapScale(to->BitmapScale());
    TBitmapData out;
    if (!blend.Map(TMapAccess::Write, out)) return;
    for (int y = 0; y < to->Height(); ++y)
        for (int x = 0; x < to->Width(); ++x) {
            const TAlphaColor a = from->Pixel(x, y), b = to->Pixel(x, y);
            TAlphaColor c = 0;
            // Takes the four 8-bit channels one by one, alpha included, so the result does not
            // depend on their order.
            for (int shift = 0; shift < 32; shift += 8)
                c |= TAlphaColor(mix(std::uint8_t(a >> shift), std::uint8_t(b >> shift), t)) << shift;
            out.SetPixel(x, y, c);
        }
    blend.Unmap(out);
    image->SetBitmap(&blend);
}
