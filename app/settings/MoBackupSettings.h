#pragma once
// Settings of the automatic backup, kept in the preferences under
// "backupSettings", and the naming rules of backup copies shared by the
// automatic and the crash backup.

#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <cstdint>

class MoBackupSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // Brings interval into minimumInterval..720 and timeToReady to 0 or
    // more, also when the keys are missing.
    bool load(MoXmlInputArchive& archive, unsigned int version);

    static const std::int32_t minimumInterval;   // minutes

    bool enabled = true;
    // A due backup waits until the user has been idle for timeToReady seconds.
    bool performWhileIdling = true;
    std::int32_t interval = 5;   // minutes
    // Relative to the user's data folder; not stored.
    UnicodeString folderName = u"backups";
    std::int32_t timeToReady = 5;   // seconds
    bool performWhenCrashed = true;

private:
    template <typename Archive>
    bool serialize(Archive& archive, unsigned int version, bool writing);
};

// low when value < low, else high when high < value, else value (so with
// low > high a value below low gives low).
template <typename T>
T clamp(const T& value, const T& low, const T& high) {
    if (value < low) return low;
    if (high < value) return high;
    return value;
}

// Flattens a document path into one file name: ":" becomes "_", "../"
// "___", "./" "__" and "/" "_", in this order.
UnicodeString replaceFilename(const UnicodeString& path);

// A file name that fits the file system's limit of 255 bytes: a longer one
// keeps its beginning and its extension and gets a hash of the whole name.
UnicodeString MoFitFileName(const UnicodeString& name);
