/*
 * Records what the statistics code hands to its log client and view timer, so that tests can
 * compare it. Each fake installs itself on construction and puts back the one it replaced on
 * destruction, so nested fakes of one kind must go in reverse order.
 */
#include "tests/app/stats/MoStatsTestSupport.h"

#include <algorithm>
#include <cstring>

MoRecordingLogClient::MoRecordingLogClient() : previous_(MoSetLogClient(this)) {}

MoRecordingLogClient::~MoRecordingLogClient() { MoSetLogClient(previous_); }

void MoRecordingLogClient::init2(const char* senderPath, const char* appId, const char* host, std::uint32_t port,
                                 const char* prefix, const char* build, std::uint32_t intervalMs) {
    calls.push_back("init2 " + std::string(senderPath) + "|" + appId + "|" + host + "|" + std::to_string(port) + "|" +
                    prefix + "|" + build + "|" + std::to_string(intervalMs));
}

void MoRecordingLogClient::logAdd(const char* key, const char* value) {
    calls.push_back("logAdd " + std::string(key));
    added.emplace_back(key, value);
}

void MoRecordingLogClient::disable(bool disable) { calls.push_back(disable ? "disable 1" : "disable 0"); }

std::int32_t MoRecordingLogClient::getDataPath(char* buffer, std::uint32_t size) {
    if (dataPath.empty()) return 0;
    // Leaves room for the terminator: a size of 8 takes at most 7 bytes of the path. The size must
    // be at least 1, as 0 would wrap around. A shortened path still returns 1.
    const std::size_t length = std::min<std::size_t>(dataPath.size(), size - 1);
    std::memcpy(buffer, dataPath.data(), length);
    buffer[length] = '\0';
    return 1;
}

void MoRecordingLogClient::release() { calls.push_back("release"); }

std::vector<std::string> MoRecordingLogClient::addedUnder(const std::string& key) const {
    std::vector<std::string> texts;
    for (const auto& [k, text] : added)
        if (k == key) texts.push_back(text);
    return texts;
}

MoFakeViewUsage::MoFakeViewUsage() : previous_(MoSetViewUsageSource(this)) {}

MoFakeViewUsage::~MoFakeViewUsage() { MoSetViewUsageSource(previous_); }
