/*
 * Turns typed values into JSON strings inside a record and wraps a finished record, with a local
 * time, into compact JSON text. Setters that take a UnicodeString key pass it through MoStatsKey,
 * while those with a char key use it untouched. The setStringVariant overloads let
 * addMapKeyAndValues pick the setter from the type of its counts.
 */
#include "app/stats/MoStatsRecord.h"

#include "app/foundation/MoStringUtil.h"
#include "app/serialization/MoEnumNames.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/rtl/SysUtils.h"

#include <cstdio>

std::string MoStatsKey(const UnicodeString& key) {
    char buffer[256];
    copyToAnsiBuffer(buffer, sizeof buffer, key);
    return buffer;
}

void setStringInteger(MoStatsRecord& record, const char* key, std::int32_t value) {
    record[key] = picojson::value(std::to_string(value));
}

void setStringInteger(MoStatsRecord& record, const UnicodeString& key, int value) {
    record[MoStatsKey(key)] = picojson::value(std::to_string(value));
}

void setStringFloat(MoStatsRecord& record, const char* key, float value) {
    record[key] = picojson::value(MoPrintfDecimal(double(value), 'f'));
}

void setStringBoolean(MoStatsRecord& record, const UnicodeString& key, bool value) {
    record[MoStatsKey(key)] = picojson::value(std::string(value ? "on" : "off"));
}

void setStringVariant(MoStatsRecord& record, const UnicodeString& key, int value) {
    setStringInteger(record, key, value);
}

void setStringVariant(MoStatsRecord& record, const UnicodeString& key, std::uint32_t value) {
    setStringInteger(record, key, int(value));
}

void setStringVariant(MoStatsRecord& record, const UnicodeString& key, float value) {
    // The temporary from MoStatsKey lives until the call returns, so the pointer from c_str()
    // stays valid throughout it.
    setStringFloat(record, MoStatsKey(key).c_str(), value);
}

void setStringVariant(MoStatsRecord& record, const UnicodeString& key, bool value) {
    setStringBoolean(record, key, value);
}

UnicodeString MoStatsName(int value) { return IntToStr(value); }
UnicodeString MoStatsName(MoBlendType value) { return enumToName(value); }
UnicodeString MoStatsName(MoColorBlendTarget value) { return enumToName(value); }
UnicodeString MoStatsName(IkRotationArrow value) { return enumToName(value); }

std::string MoStatsTimeText(const std::tm& local) {
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 116 and 4 are written as 2016-05.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string MoStatsEnvelope(const char* key, const MoStatsRecord& record, const std::tm& local) {
    MoStatsRecord envelope;
    envelope["time"] = picojson::value(MoStatsTimeText(local));
    // Stored after the time, so a key of "time" would replace it; the object is a sorted map, and
    // the order of these stores has no other effect on the text.
    envelope[key] = picojson::value(record);
    return picojson::value(envelope).serialize();
}
