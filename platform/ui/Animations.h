#pragma once
// Animations of a control's property, children of the control they animate.
// A trigger ("IsMouseOver=true") starts one forward when the control's state
// comes to match it; the inverse trigger runs it backwards. Only what the
// program's forms use is here: an image's bitmap cross-faded from one
// bitmap to another.

#include "platform/ui/Component.h"

#include <memory>

class TBitmap;
class TImage;
class TTimer;

class TBitmapAnimation : public TFmxObject {
    MO_DECLARE_CLASS(TBitmapAnimation)
public:
    explicit TBitmapAnimation(TComponent* owner);
    ~TBitmapAnimation() override;

    // Only "Bitmap" of an image parent is animated.
    const UnicodeString& PropertyName() const { return propertyName_; }
    void SetPropertyName(const UnicodeString& name) { propertyName_ = name; }
    TBitmap* StartValue() { return start_.get(); }
    TBitmap* StopValue() { return stop_.get(); }
    // Seconds.
    float Duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    // "IsMouseOver=true" or "IsMouseOver=false"; empty: none.
    const UnicodeString& Trigger() const { return trigger_; }
    void SetTrigger(const UnicodeString& trigger) { trigger_ = trigger; }
    const UnicodeString& TriggerInverse() const { return triggerInverse_; }
    void SetTriggerInverse(const UnicodeString& trigger) { triggerInverse_ = trigger; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Inverse() const { return inverse_; }
    bool Running() const { return running_; }

    // Runs from the start to the stop value (inverse: back).
    void Start(bool inverse = false);
    void Stop();
    // Tells the animation that its parent's mouse-over state is now `over`.
    void ParentMouseOver(bool over);

    TNotifyEvent OnFinish;

protected:
    void ParentChanged() override;

private:
    void tick();
    void apply(float t);
    UnicodeString propertyName_ = u"Bitmap";
    std::unique_ptr<TBitmap> start_, stop_;
    float duration_ = 0.2f;
    UnicodeString trigger_, triggerInverse_;
    bool enabled_ = true;
    bool inverse_ = false;
    bool running_ = false;
    double startedAt_ = 0;
    TTimer* timer_ = nullptr;   // owned through the component tree
    TFmxObject* hookedParent_ = nullptr;
};
