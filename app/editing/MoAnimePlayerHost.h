
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#pragma once
// The preview player singleton behind the controller's player host. The main
// window registers it in MoGetControllerHosts() when it is created; tools
// that drive the controller without a window may register it themselves.


class MoAnimePlayerHost : public MoPreviewPlayerHost {
public:
    static MoAnimePlayerHost* shared();

    void change(MoAnime* anime) override;
    void rebuild() override;
    void stop() override;
    bool hasAnime() const override;
    int checkInstanceStack() override;
    void setPlayRange(bool set, int first, int last) override;
    bool playRangeSet() const override;
    int playRangeFirst() const override;
    int playRangeLast() const override;
    MoAnime* anime() const override;
    void setFrame(int frame) override;
    void play() override;
    bool isPlaying() const override;
    void step(float frames) override;
    void gotoStartFrame() override;
    void gotoEndFrame() override;
    void setLoop(bool loop) override;
    bool partPosition(const MoPart* part, float& x, float& y) const override;
};
