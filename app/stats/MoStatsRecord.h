#pragma once
// A usage-statistics record: a JSON object whose values are JSON strings
// written by the setters below (a later store under a key replaces the
// earlier value), and the envelope in which a record leaves the program.
// The JSON library lives behind this header; numbers reach it only as text,
// never as JSON numbers, so no locale touches a record.

#define PICOJSON_USE_LOCALE 0
#include <picojson.h>

#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>

using MoStatsRecord = picojson::object;

// A key given as text of the program: its UTF-8 form cut to at most 255
// bytes, at the start of a character.
std::string MoStatsKey(const UnicodeString& key);

// A count of things as a record holds it: at most the int range.
inline int MoStatsCount(std::size_t size) { return size > 2147483647u ? 2147483647 : int(size); }

// The key is UTF-8 as it stands; the value as "%d" writes it.
void setStringInteger(MoStatsRecord& record, const char* key, std::int32_t value);
void setStringInteger(MoStatsRecord& record, const UnicodeString& key, int value);
// As "%f" writes the value widened to double: 0.5 gives "0.500000".
void setStringFloat(MoStatsRecord& record, const char* key, float value);
// "on" or "off".
void setStringBoolean(MoStatsRecord& record, const UnicodeString& key, bool value);
// The setter of the value's type.
void setStringVariant(MoStatsRecord& record, const UnicodeString& key, int value);
void setStringVariant(MoStatsRecord& record, const UnicodeString& key, std::uint32_t value);
void setStringVariant(MoStatsRecord& record, const UnicodeString& key, float value);
void setStringVariant(MoStatsRecord& record, const UnicodeString& key, bool value);

// How a count map's keys are named in a record.
inline const UnicodeString& MoStatsName(const UnicodeString& name) { return name; }
UnicodeString MoStatsName(int value);
UnicodeString MoStatsName(MoBlendType value);
UnicodeString MoStatsName(MoColorBlendTarget value);
UnicodeString MoStatsName(IkRotationArrow value);

// Stores the counts as an object under the key, one member per map key;
// leaves the parent alone when there is no count.
template <typename Key, typename Count>
void addMapKeyAndValues(MoStatsRecord& parent, const UnicodeString& key, const std::map<Key, Count>& counts) {
    if (counts.empty()) return;
    MoStatsRecord object;
    for (const auto& [name, count] : counts) setStringVariant(object, MoStatsName(name), count);
    parent[MoStatsKey(key)] = picojson::value(object);
}

// "2016-05-01T09:05:07".
std::string MoStatsTimeText(const std::tm& local);
// {"<key>":<record>,"time":"<local time>"}: compact, the members of every
// object in byte order of their keys.
std::string MoStatsEnvelope(const char* key, const MoStatsRecord& record, const std::tm& local);
