#pragma once
// The signal settings: the vocabulary of commands, parameters and value
// lists that signal keys refer to by id, one document per file
// ("*.mo-signalsettings", root "MotiloomSignal"). The program holds at most
// one, gSignal, loaded from the file the current project selects.

#include "app/model/MoSignalParamType.h"
#include "app/serialization/MoDocumentBase.h"

#include <map>
#include <vector>


class MoSignalCommandSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    UnicodeString id;
    UnicodeString name;
    // The id of the parameter set the command takes.
    UnicodeString valueId;
};

class MoSignalParamSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    UnicodeString id;
    UnicodeString name;
    MoSignalParamType type = MoSignalParamType::none;
    // For type index: the id of the value list.
    UnicodeString listId;
};

class MoSignalValueSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    UnicodeString id;
    std::vector<MoSignalParamSettings> params;
    // Index over params, rebuilt by MoSignal::resetMap; stale after a copy.
    std::map<UnicodeString, const MoSignalParamSettings*> paramMap;
};

class MoSignalListItem {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    int id = 0;
    UnicodeString name;
};

class MoSignalListSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    UnicodeString id;
    std::vector<MoSignalListItem> items;
    std::map<int, const MoSignalListItem*> itemMap;
};

class MoSignal : public MoDocumentBase {
public:
    MoSignal();
    MoSignal(const MoSignal&) = delete;
    MoSignal& operator=(const MoSignal&) = delete;

    // Creates gSignal when there is none and reads the file; a file that
    // does not exist is written with empty settings. Null options are the
    // defaults. Returns gSignal.
    static MoSignal* loadFromFile(const UnicodeString& path, const MoDocumentIoOptions* options = nullptr);
    // Deletes gSignal without saving.
    static void destroy();
    static UnicodeString defaultExtension();
    static UnicodeString defaultFileFilter();
    // The default file in the data folder for an empty name, otherwise the
    // named file of plugins/signal_settings. A name that is not a plain file
    // name (a separator, "..", a character a file name may not hold) is
    // logged and gives the default file: nothing outside that folder is
    // ever read or written for a project.
    static UnicodeString filePathForName(const UnicodeString& name);

    // Rebuilds every lookup from the lists; run after changing any list.
    void resetMap();

    UnicodeString ToString() const override { return UnicodeString(); }
    UnicodeString fileExtension() const override { return defaultExtension(); }
    UnicodeString fileFilter() const override { return defaultFileFilter(); }
    bool writeDocument(MoXmlOutputArchive& archive) override;
    bool readDocument(MoXmlInputArchive& archive) override;
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    std::vector<MoSignalCommandSettings> commands;
    std::vector<MoSignalValueSettings> values;
    std::vector<MoSignalListSettings> lists;
    std::map<UnicodeString, const MoSignalCommandSettings*> commandMap;
    std::map<UnicodeString, const MoSignalValueSettings*> valueMap;
    std::map<UnicodeString, const MoSignalListSettings*> listMap;
};

extern MoSignal* gSignal;
// The current signal settings file: the default file from start-up, then
// the file the open project names.
extern UnicodeString gSignalFilePath;
