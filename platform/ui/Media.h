#pragma once
// The media player (the splash video) and the control that shows its
// picture. Times are in units of 100 ns, as the class library counts them.

#include "platform/ui/Control.h"

#include <cstdint>
#include <memory>

using TMediaTime = std::int64_t;
inline constexpr TMediaTime MediaTimeScale = 10000000;  // units per second

enum class TMediaState { Unavailable, Playing, Stopped };

class TMediaPlayer : public TFmxObject {
    MO_DECLARE_CLASS(TMediaPlayer)
public:
    explicit TMediaPlayer(TComponent* owner);
    ~TMediaPlayer() override;
    const UnicodeString& FileName() const { return fileName_; }
    // Opens the media; an empty name, a missing file or a missing media back
    // end leaves no media.
    void SetFileName(const UnicodeString& fileName);
    // Whether media is open (a file that exists was named).
    bool HasMedia() const;
    void Play();
    void Stop();
    TMediaState State() const;
    TMediaTime Duration() const;
    TMediaTime CurrentTime() const;
    void SetCurrentTime(TMediaTime time);
    float Volume() const;
    void SetVolume(float volume);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    UnicodeString fileName_;
};

class TMediaPlayerControl : public TControl {
    MO_DECLARE_CLASS(TMediaPlayerControl)
public:
    explicit TMediaPlayerControl(TComponent* owner);
    ~TMediaPlayerControl() override;
    TMediaPlayer* MediaPlayer() const { return player_; }
    void SetMediaPlayer(TMediaPlayer* player);
    void Paint() override;

private:
    TMediaPlayer* player_ = nullptr;
};
