#include "platform/ui/Media.h"

#include "platform/ui/BitmapImpl.h"
#include "platform/ui/CanvasImpl.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <set>

MO_DEFINE_CLASS(TMediaPlayer, TFmxObject)
MO_DEFINE_CLASS(TMediaPlayerControl, TControl)

struct TMediaPlayer::Impl {
    QMediaPlayer player;
    QAudioOutput audio;
    QVideoSink sink;
    QImage frame;
    bool hasMedia = false;
    std::set<TMediaPlayerControl*> controls;
};

TMediaPlayer::TMediaPlayer(TComponent* owner) : TFmxObject(owner), impl_(std::make_unique<Impl>()) {
    impl_->player.setAudioOutput(&impl_->audio);
    impl_->player.setVideoSink(&impl_->sink);
    QObject::connect(&impl_->sink, &QVideoSink::videoFrameChanged, [this](const QVideoFrame& f) {
        impl_->frame = f.toImage();
        for (TMediaPlayerControl* c : impl_->controls) c->Repaint();
    });
}

TMediaPlayer::~TMediaPlayer() {
    for (TMediaPlayerControl* c : std::set<TMediaPlayerControl*>(impl_->controls)) c->SetMediaPlayer(nullptr);
    impl_->player.stop();
}

void TMediaPlayer::SetFileName(const UnicodeString& fileName) {
    fileName_ = fileName;
    QString path = QString::fromUtf16(fileName.c_str(), fileName.Length());
    impl_->hasMedia = !path.isEmpty() && QFileInfo(path).isFile();
    impl_->frame = QImage();
    impl_->player.setSource(impl_->hasMedia ? QUrl::fromLocalFile(path) : QUrl());
}

bool TMediaPlayer::HasMedia() const { return impl_->hasMedia; }

void TMediaPlayer::Play() {
    if (impl_->hasMedia)
        impl_->player.play();
}

void TMediaPlayer::Stop() { impl_->player.pause(); }

TMediaState TMediaPlayer::State() const {
    if (!impl_->hasMedia)
        return TMediaState::Unavailable;
    return impl_->player.playbackState() == QMediaPlayer::PlayingState ? TMediaState::Playing : TMediaState::Stopped;
}

TMediaTime TMediaPlayer::Duration() const { return TMediaTime(impl_->player.duration()) * (MediaTimeScale / 1000); }

TMediaTime TMediaPlayer::CurrentTime() const {
    return TMediaTime(impl_->player.position()) * (MediaTimeScale / 1000);
}

void TMediaPlayer::SetCurrentTime(TMediaTime time) { impl_->player.setPosition(qint64(time / (MediaTimeScale / 1000))); }

float TMediaPlayer::Volume() const { return impl_->audio.volume(); }

void TMediaPlayer::SetVolume(float volume) { impl_->audio.setVolume(std::clamp(volume, 0.0f, 1.0f)); }

TMediaPlayerControl::TMediaPlayerControl(TComponent* owner) : TControl(owner) { SetSize(320, 240); }

TMediaPlayerControl::~TMediaPlayerControl() { SetMediaPlayer(nullptr); }

void TMediaPlayerControl::SetMediaPlayer(TMediaPlayer* player) {
    if (player_)
        player_->impl().controls.erase(this);
    player_ = player;
    if (player_)
        player_->impl().controls.insert(this);
    Repaint();
}

void TMediaPlayerControl::Paint() {
    if (!player_ || player_->impl().frame.isNull())
        return;
    const QImage& frame = player_->impl().frame;
    QPainter* p = Canvas()->impl().painter;
    if (!p)
        return;
    // The picture keeps its aspect ratio, centred.
    float k = std::min(Width() / float(frame.width()), Height() / float(frame.height()));
    float w = frame.width() * k, h = frame.height() * k;
    p->drawImage(QRectF((Width() - w) / 2, (Height() - h) / 2, w, h), frame);
}
