// The environment record: program version, system, graphics driver,
// language and two preferences.
#include "app/foundation/MoAppVersion.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoModule.h"
#include "app/gl/MoGLStartup.h"
#include "app/serialization/MoEnumNames.h"
#include "app/settings/MoOptions.h"
#include "app/stats/MoLogSender.h"
#include "app/stats/MoUsageRecords.h"

namespace {

// Makes the JSON type a string for every text field of the record.
picojson::value text(const std::string& value) { return picojson::value(value); }

// Takes the options as a parameter so that loaded preferences and plain defaults go through the
// same code. The version, system and driver texts are asked for anew on each call.
MoStatsRecord environmentRecord(const MoOptions& options) {
    MoStatsRecord record;
    record["formatver"] = text("2");
    record["moVer"] = text(MoStatsKey(getBundleVersion()));
    record["edition"] = text(MoGetBuildEditionName());
    record["isBeta"] = picojson::value(MoIsBetaBuild());
    record["os"] = text(MoStatsKey(MoGetOSName(true)));
    MoStatsRecord gpu;
    gpu["vender"] = text(getOpenGLVender());
    gpu["device"] = text(getOpenGLRenderer());
    gpu["glver"] = text(getOpenGLVersion());
    record["gpu"] = picojson::value(gpu);
    record["language"] = text(MoStatsKey(enumToName(options.language)));
    // The update mode is recorded as a number, the tool-button preference below as a boolean.
    setStringInteger(record, "qdupdate", options.updateMode);
    setStringBoolean(record, u"useSmallToolButton", options.ToolBarSmallIcon);
    return record;
}

}  // namespace

MoStatsRecord MoEnvironmentRecord() {
    if (gOptions) return environmentRecord(*gOptions);
    // Without preferences (never in the running program): the defaults.
    return environmentRecord(MoOptions());
}

// The record is built first and may then be dropped: LogSendCore passes it on only between
// MoLogsenderInit and MoLogsenderExit, and only while sending is on.
void makeEnvironmentInfo() { LogSendCore("environment", MoEnvironmentRecord()); }

void MoSendEnvironmentLog() { makeEnvironmentInfo(); }
