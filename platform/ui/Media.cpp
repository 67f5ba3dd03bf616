/*
 * Plays a media file through Qt and paints its current picture in controls. SetFileName decides
 * whether there is media and builds the Qt player, audio output and video sink on first need;
 * Play, Stop and the time methods then work on that player. A frame delivered by the sink is kept
 * as an image in the player's Impl, and the registered controls repaint from it. Player and
 * control hold plain pointers to each other, so both destructors undo the link.
 */
#include "platform/ui/Media.h"

#include "platform/rtl/MoFileRead.h"
#include "platform/ui/BitmapImpl.h"
#include "platform/ui/CanvasImpl.h"
#include "platform/ui/QtText.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <memory>
#include <set>

#include <unistd.h>

MO_DEFINE_CLASS(TMediaPlayer, TFmxObject)
MO_DEFINE_CLASS(TMediaPlayerControl, TControl)

// Without a usable back end Qt's media classes end the process, so the Qt
// player is made only once media is named and the back end's plugin is
// there; until then the player has no media and nothing plays.
bool MoMediaBackendAvailable() {
    // Looked up once and kept for the life of the process: a plugin folder added later, or a
    // change of QT_MEDIA_BACKEND after the first call, goes unnoticed.
    static const bool available = [] {
        const QString backend = qEnvironmentVariable("QT_MEDIA_BACKEND", "gstreamer");
        for (const QString& folder : QCoreApplication::libraryPaths())
            if (QFileInfo::exists(folder + "/multimedia/lib" + backend + "mediaplugin.so"))
                return true;
        return false;
    }();
    return available;
}

namespace {

// Media the player may be given: what the read guard lets pass and opens.
// A pipe or a device named as media would hold the player's reader.
bool readable(const UnicodeString& fileName) {
    const int fd = fileName.IsEmpty() ? -1 : MoOpenToRead(fileName.ToUtf8().c_str());
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

}  // namespace

struct TMediaPlayer::Impl {
    std::unique_ptr<QMediaPlayer> player;
    std::unique_ptr<QAudioOutput> audio;
    std::unique_ptr<QVideoSink> sink;
    QImage frame;
    bool hasMedia = false;
    float volume = 1;
    std::set<TMediaPlayerControl*> controls;
};

TMediaPlayer::TMediaPlayer(TComponent* owner) : TFmxObject(owner), impl_(std::make_unique<Impl>()) {}

TMediaPlayer::~TMediaPlayer() {
    // SetMediaPlayer(nullptr) erases the control from this very set, so the loop runs over a copy;
    // looping over the set itself would go on from an erased element.
    for (TMediaPlayerControl* c : std::set<TMediaPlayerControl*>(impl_->controls)) c->SetMediaPlayer(nullptr);
    if (impl_->player)
        impl_->player->stop();
}

void TMediaPlayer::SetFileName(const UnicodeString& fileName) {
    fileName_ = fileName;
    impl_->hasMedia = readable(fileName) && MoMediaBackendAvailable();
    // Drops the former media's last picture, so Paint draws nothing until the new media delivers a
    // frame.
    impl_->frame = QImage();
    if (impl_->hasMedia && !impl_->player) {
        impl_->player = std::make_unique<QMediaPlayer>();
        impl_->audio = std::make_unique<QAudioOutput>();
        // A volume set before the output existed was only stored; it takes effect here.
        impl_->audio->setVolume(impl_->volume);
        impl_->sink = std::make_unique<QVideoSink>();
        QObject::connect(impl_->sink.get(), &QVideoSink::videoFrameChanged, [this](const QVideoFrame& f) {
            impl_->frame = f.toImage();
            for (TMediaPlayerControl* c : impl_->controls) c->Repaint();
        });
        impl_->player->setAudioOutput(impl_->audio.get());
        impl_->player->setVideoSink(impl_->sink.get());
    }
    // The Qt player is kept when a later name gives no media; the empty URL takes the former media
    // from it.
    if (impl_->player)
        impl_->player->setSource(impl_->hasMedia ? QUrl::fromLocalFile(MoQString(fileName)) : QUrl());
}

bool TMediaPlayer::HasMedia() const { return impl_->hasMedia; }

void TMediaPlayer::Play() {
    if (impl_->hasMedia)
        impl_->player->play();
}

void TMediaPlayer::Stop() {
    // Pauses, so the position stays and Play goes on from there.
    if (impl_->player)
        impl_->player->pause();
}

TMediaState TMediaPlayer::State() const {
    if (!impl_->hasMedia)
        return TMediaState::Unavailable;
    return impl_->player->playbackState() == QMediaPlayer::PlayingState ? TMediaState::Playing : TMediaState::Stopped;
}

TMediaTime TMediaPlayer::Duration() const {
    // Qt counts in milliseconds, each 10000000 / 1000 = 10000 units: 1500 ms become 15000000.
    return impl_->player ? TMediaTime(impl_->player->duration()) * (MediaTimeScale / 1000) : 0;
}

TMediaTime TMediaPlayer::CurrentTime() const {
    return impl_->player ? TMediaTime(impl_->player->position()) * (MediaTimeScale / 1000) : 0;
}

void TMediaPlayer::SetCurrentTime(TMediaTime time) {
    // The integer division drops what is below a millisecond: 15009999 becomes 1500 ms.
    if (impl_->player)
        impl_->player->setPosition(qint64(time / (MediaTimeScale / 1000)));
}

float TMediaPlayer::Volume() const { return impl_->volume; }

void TMediaPlayer::SetVolume(float volume) {
    impl_->volume = std::clamp(volume, 0.0f, 1.0f);
    if (impl_->audio)
        impl_->audio->setVolume(impl_->volume);
}

TMediaPlayerControl::TMediaPlayerControl(TComponent* owner) : TControl(owner) { SetSize(320, 240); }

TMediaPlayerControl::~TMediaPlayerControl() { SetMediaPlayer(nullptr); }

void TMediaPlayerControl::SetMediaPlayer(TMediaPlayer* player) {
    // Leaves the former player's set before joining the new one, so a control is in one set at
    // most.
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
    // A 1920 x 1080 frame in a 320 x 240 control: k = min(0.167, 0.222) = 0.167, so the picture is
    // 320 x 180 and starts 30 below the top.
    float w = frame.width() * k, h = frame.height() * k;
    p->drawImage(QRectF((Width() - w) / 2, (Height() - h) / 2, w, h), frame);
}
