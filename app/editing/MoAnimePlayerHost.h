#pragma once
// The preview player singleton behind the controller's player host. The main
// window registers it in MoGetControllerHosts() when it is created; tools
// that drive the controller without a window may register it themselves.

#include "app/editing/MoControllerHosts.h"

class MoAnimePlayerHost : public MoPreviewPlayerHost {
public:
    static MoAnimePlayerHost* shared();

    void change(MoAnime* anime) override;
    void stop() override;
    bool hasAnime() const override;
    int checkInstanceStack() override;
    void setPlayRange(bool set, int first, int last) override;
    bool playRangeSet() const override;
    int playRangeFirst() const override;
    int playRangeLast() const override;
};
