/*
 * Passes usage-log calls to the qdlog library, or to another client installed in its place. The
 * choice is made on each MoGetLogClient call, so a swap takes effect from the next call on.
 */
#include "app/stats/MoLogClient.h"

#include "libqdlog/qdlog/qdlog.h"

namespace {

class MoLibraryLogClient final : public MoLogClient {
public:
    void init2(const char* senderPath, const char* appId, const char* host, std::uint32_t port, const char* prefix,
               const char* build, std::uint32_t intervalMs) override {
        qdlogInit2(senderPath, appId, host, port, prefix, build, intervalMs);
    }
    void logAdd(const char* key, const char* value) override { qdlogLogAdd(key, value); }
    void disable(bool disable) override { qdlogDisable(disable); }
    std::int32_t getDataPath(char* buffer, std::uint32_t size) override { return qdlogGetDataPath(buffer, size); }
    void release() override { qdlogRelease(); }
};

MoLibraryLogClient gLibraryClient;
// Null stands for gLibraryClient.
MoLogClient* gClient = nullptr;

}  // namespace

MoLogClient& MoGetLogClient() { return gClient ? *gClient : gLibraryClient; }

// The result is null when the library's client was in use; passing it back in restores that state.
MoLogClient* MoSetLogClient(MoLogClient* client) {
    MoLogClient* previous = gClient;
    gClient = client;
    return previous;
}
