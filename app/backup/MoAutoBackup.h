#pragma once
// Automatic backup: while a project is open, a copy of every modified
// document of it is written now and then into a backup folder of its own
// ("backups/<project tag>/" in the data folder), without touching the
// documents' files or their modified marks. A due backup waits until no
// dialog, menu, drag, playback or GL work is under way and, when asked,
// until the user has been idle for a while.

#include "app/settings/MoBackupSettings.h"

#include <cstdint>
#include <vector>

class MoDocumentBase;
class MoProject;
class TObject;
class TTimer;

class MoAutoBackup {
public:
    struct SaveThreadParam_ {
        MoAutoBackup* owner;
        std::vector<MoDocumentBase*> documents;   // not owned
    };

    static MoAutoBackup* instance();
    static void destroy();
    virtual ~MoAutoBackup();

    // Copies the settings and leaves the timer stopped.
    void init(const MoBackupSettings& newSettings);
    // Both return whether the timer ran before.
    bool start();
    bool stop();
    std::int32_t interval_() const { return settings.interval * 60; }
    // The root of the backup folders.
    UnicodeString savePath() const;
    // The scheduler step: a backup when it is due and the editor is free,
    // otherwise another try a second later.
    void onTimer_(TObject* sender);
    // One backup of the current project; needs an open project.
    void doBackup();
    static void saveDocuments(SaveThreadParam_* param);

    MoBackupSettings settings;
    // The folder of the running or last backup, ending in "/".
    UnicodeString backupFolder;
    // A timer of the user-interface thread, without owner.
    TTimer* timer = nullptr;
    // True while a backup runs; the command dispatcher drops commands then.
    bool saving = false;
    // Tick (MoGetTickCount) at which the dispatcher finished its last
    // command; 0 before the first. A backup that waits for the editor to be
    // idle waits for it.
    static std::uint32_t lastCommandTime;

private:
    MoAutoBackup() = default;
};

extern MoAutoBackup* gAutoBackup;

// The backup tag of a project: its folder and base name as one file name.
UnicodeString MoBackupTag(const MoProject& project);

// The modified documents of a project whose files were found, the
// resources first and the project last.
std::vector<MoDocumentBase*> MoModifiedDocuments(MoProject& project);

// The backup file names of the documents, in their order: the project's own
// file name for the project, the flattened stored path for the others;
// names that come out equal get "_2", "_3", ... before their extension.
std::vector<UnicodeString> MoBackupFileNames(const std::vector<MoDocumentBase*>& documents,
                                             const MoProject* project);

// Writes a copy of every modified document of the project into the folder
// (created when missing) without touching the documents' own files or
// marks. savedCount, when given, counts the copies written. Unless
// lockHeld, refuses while the GL lock is held anywhere and otherwise holds
// it. True when there was nothing to do or every copy was written.
bool MoSimpleBackup(MoProject* project, const UnicodeString& folder, std::int32_t* savedCount, bool lockHeld);
