#pragma once
// Fakes of the statistics tests: a recording usage-log client and a view
// timer with counts of its own, each installed for its life.

#include "app/stats/MoLogClient.h"
#include "app/stats/MoViewUsageSource.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class MoRecordingLogClient final : public MoLogClient {
public:
    MoRecordingLogClient();
    ~MoRecordingLogClient() override;
    MoRecordingLogClient(const MoRecordingLogClient&) = delete;
    MoRecordingLogClient& operator=(const MoRecordingLogClient&) = delete;

    void init2(const char* senderPath, const char* appId, const char* host, std::uint32_t port, const char* prefix,
               const char* build, std::uint32_t intervalMs) override;
    void logAdd(const char* key, const char* value) override;
    void disable(bool disable) override;
    std::int32_t getDataPath(char* buffer, std::uint32_t size) override;
    void release() override;

    // Every call in order: "init2 <sender>|<app id>|<host>|<port>|<prefix>|<build>|<interval>",
    // "logAdd <key>", "disable 0|1", "release".
    std::vector<std::string> calls;
    // The records added, key and text.
    std::vector<std::pair<std::string, std::string>> added;
    // What getDataPath gives; none (0) when empty.
    std::string dataPath;

    // The texts added under the key.
    std::vector<std::string> addedUnder(const std::string& key) const;

private:
    MoLogClient* previous_;
};

class MoFakeViewUsage final : public MoViewUsageSource {
public:
    MoFakeViewUsage();
    ~MoFakeViewUsage() override;
    MoFakeViewUsage(const MoFakeViewUsage&) = delete;
    MoFakeViewUsage& operator=(const MoFakeViewUsage&) = delete;

    const std::map<UnicodeString, std::uint32_t>& viewActiveTicks() const override { return ticks; }
    void enableTimer(bool enabled) override { timer.push_back(enabled); }

    std::map<UnicodeString, std::uint32_t> ticks;
    // Every state the timer was given, in order.
    std::vector<bool> timer;

private:
    MoViewUsageSource* previous_;
};
