#include "app/playback/MoPlayerHost.h"

#include <atomic>

namespace {

// Read by the render thread while it plays.
std::atomic<MoPlayerHost*> gHost{nullptr};

} // namespace

MoPlayerHost* MoSetPlayerHost(MoPlayerHost* host) { return gHost.exchange(host); }

MoPlayerHost& MoGetPlayerHost() {
    static MoPlayerHost neutral;
    MoPlayerHost* host = gHost.load();
    return host ? *host : neutral;
}
