#pragma once
// The usage-log client library as the statistics reach it. By default the
// library's own exports; tests put a recording fake in their place. Texts
// belong to the caller for the call only.

#include <cstdint>

class MoLogClient {
public:
    virtual ~MoLogClient() = default;
    virtual void init2(const char* senderPath, const char* appId, const char* host, std::uint32_t port,
                       const char* prefix, const char* build, std::uint32_t intervalMs) = 0;
    virtual void logAdd(const char* key, const char* value) = 0;
    virtual void disable(bool disable) = 0;
    // 1 when the data folder was written into the buffer, 0 when there is none.
    virtual std::int32_t getDataPath(char* buffer, std::uint32_t size) = 0;
    virtual void release() = 0;
};

// The client in use.
MoLogClient& MoGetLogClient();
// Installs the client (not owned; null: the library's exports) and returns
// the previous one.
MoLogClient* MoSetLogClient(MoLogClient* client);
