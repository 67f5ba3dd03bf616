// The exported functions: the process's client, with no exception let out
// into a C caller.
#include "libqdlog/qdlog/qdlog.h"

#include "libqdlog/qdlog/Client.h"

using qdlog::guarded;
using qdlog::ProcessClient;

extern "C" {

void qdlogInit2(const char* senderPath, const char* appId, const char* host, uint32_t port, const char* prefix,
                const char* build, uint32_t intervalMs) {
    guarded([&] { ProcessClient().init2(senderPath, appId, host, port, prefix, build, intervalMs); });
}

void qdlogInit(const char* senderPath, const char* appId, const char* host, uint32_t port) {
    guarded([&] { ProcessClient().init2(senderPath, appId, host, port, "", "", 0); });
}

void qdlogLogAdd(const char* key, const char* value) {
    guarded([&] { ProcessClient().logAdd(key, value); });
}

void qdlogLogBootTime(void) {
    guarded([] { ProcessClient().logBootTime(); });
}

void qdlogLogExitTime(void) {
    guarded([] { ProcessClient().logExitTime(); });
}

void qdlogDisable(bool disable) {
    guarded([&] { ProcessClient().disable(disable); });
}

int32_t qdlogGetDataPath(char* buffer, uint32_t size) {
    return guarded(int32_t(0), [&] { return ProcessClient().getDataPath(buffer, size); });
}

void qdlogRelease(void) {
    guarded([] { ProcessClient().release(); });
}

}
