/*
 * Carries the backup preferences to and from the archive through one template shared by both
 * directions, and makes file names for backup copies. Loading also brings out-of-range numbers
 * back into range, while saving writes them as they stand. The two naming functions use none of
 * the settings.
 */
#include "app/settings/MoBackupSettings.h"

#include "app/foundation/MoPath.h"
#include "platform/rtl/SysUtils.h"

#include <cstdio>
#include <string>

const std::int32_t MoBackupSettings::minimumInterval = 5;

template <typename Archive>
bool MoBackupSettings::serialize(Archive& archive, unsigned int, bool writing) {
    archive & makeXmlNameValue(u"enabled", enabled);
    archive & makeXmlNameValue(u"performWhileIdling", performWhileIdling);
    archive & makeXmlNameValue(u"interval", interval);
    archive & makeXmlNameValue(u"timeToReady", timeToReady);
    archive & makeXmlNameValue(u"performWhenCrashed", performWhenCrashed);
    if (!writing) {
        interval = clamp<std::int32_t>(interval, minimumInterval, 720);
        // A negative idle time would make the idle test wait for ever.
        if (timeToReady < 0) timeToReady = 0;
    }
    return true;
}

bool MoBackupSettings::save(MoXmlOutputArchive& archive, unsigned int version) const {
    // The cast lets saving share the non-const template; with writing true the range corrections,
    // which assign members, are skipped.
    return const_cast<MoBackupSettings*>(this)->serialize(archive, version, true);
}

bool MoBackupSettings::load(MoXmlInputArchive& archive, unsigned int version) {
    return serialize(archive, version, false);
}

UnicodeString replaceFilename(const UnicodeString& path) {
    UnicodeString name = StringReplace(path, u":", u"_", TReplaceFlag::ReplaceAll);
    // Must come before the two shorter patterns, which would break up "../": "../a:b/c" gives
    // "___a_b_c".
    name = StringReplace(name, u"../", u"___", TReplaceFlag::ReplaceAll);
    name = StringReplace(name, u"./", u"__", TReplaceFlag::ReplaceAll);
    return StringReplace(name, u"/", u"_", TReplaceFlag::ReplaceAll);
}

UnicodeString MoFitFileName(const UnicodeString& name) {
    constexpr std::size_t kLimit = 255;
    const std::string bytes = name.ToUtf8();
    if (bytes.size() <= kLimit) return name;
    // Covers every byte, so long names that differ only past the cut still get different tags,
    // barring a hash collision.
    std::uint64_t hash = 14695981039346656037ull;   // FNV-1a
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    char hex[20];
    std::snprintf(hex, sizeof hex, "~%016llx", static_cast<unsigned long long>(hash));
    UnicodeString extension = MoPath::getExtension(name, true);
    if (extension.ToUtf8().size() > 32) extension = UnicodeString();
    // The tag takes 17 bytes, so a 4-byte extension leaves 234 for the head; with extensions held
    // to 32, cut starts at 206 or more.
    std::size_t cut = kLimit - std::string(hex).size() - extension.ToUtf8().size();
    // Cut at the start of a character.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
    const UnicodeString head = UnicodeString::FromUtf8(std::string_view(bytes).substr(0, cut));
    return head + UnicodeString(hex) + extension;
}
