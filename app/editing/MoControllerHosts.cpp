#include "app/editing/MoControllerHosts.h"


#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/model/MoAnime.h"

#include <utility>

namespace {

// The timeline's rows and the preview player's range, as the windows
// registered in the hosts answer.
class MoHostTimelineRows final : public MoTimelineRowSource {
public:
    void getDisplayedParts(std::vector<MoPart*>& out) const override {
        if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) timeline->getDisplayedParts(out);
    }
    std::int32_t currentFrame() const override {
        const MoTimelineHost* timeline = MoGetControllerHosts().timeline;
        return timeline ? timeline->currentFrame() : 0;
    }
    bool playRangeSet() const override {
        const MoPreviewPlayerHost* player = MoGetControllerHosts().player;
        return player && player->playRangeSet();
    }
    std::int32_t playRangeFirst() const override {
        const MoPreviewPlayerHost* player = MoGetControllerHosts().player;
        return player ? player->playRangeFirst() : 0;
    }
    std::int32_t playRangeLast() const override {
        const MoPreviewPlayerHost* player = MoGetControllerHosts().player;
        return player ? player->playRangeLast() : 0;
    }
    std::int32_t playedFrameCount() const override {
        const MoPreviewPlayerHost* player = MoGetControllerHosts().player;
        const MoAnime* anime = player ? player->anime() : nullptr;
        return anime ? anime->settings.frameCount : -1;
    }
};

} // namespace

MoControllerHosts& MoGetControllerHosts() {
    static MoControllerHosts hosts;
    return hosts;
}

MoTimelineRowSource* MoHostsTimelineRowSource() {
    static MoHostTimelineRows rows;
    return &rows;
}

void MoPostTimerProc(std::function<bool()> callback, bool keep, int interval) {
    if (MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow)
        mainWindow->postTimerProc(std::move(callback), keep, interval);
}
