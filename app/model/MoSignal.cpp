/*
 * Keeps one signal settings document in a global pointer and moves it to and from XML. Reading
 * checks the root element, fills the vectors of commands, values and lists, and then builds id
 * lookups over them. Those lookups point into the vectors, so they are valid only until the
 * vectors change. The nested records share a pair of templates for saving and loading, which call
 * the overload of fields that matches the record.
 */
#include "app/model/MoSignal.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/serialization/MoEnumNames.h"
#include "app/serialization/MoValueTextForms.h"
#include "platform/rtl/SysUtils.h"


// Created on the first loadFromFile and deleted by destroy; null before and after.
MoSignal* gSignal = nullptr;
UnicodeString gSignalFilePath;

namespace {

// The fields of each record in file order, for both directions.
template <typename Archive>
void fields(Archive& archive, MoSignalCommandSettings& r) {
    archive & makeXmlNameValue(u"id", r.id);
    archive & makeXmlNameValue(u"name", r.name);
    archive & makeXmlNameValue(u"valueId", r.valueId);
}

template <typename Archive>
void fields(Archive& archive, MoSignalParamSettings& r) {
    archive & makeXmlNameValue(u"id", r.id);
    archive & makeXmlNameValue(u"name", r.name);
    serializeEnumByName(archive, u"type", &r.type, false);
    archive & makeXmlNameValue(u"listId", r.listId);
}

template <typename Archive>
void fields(Archive& archive, MoSignalValueSettings& r) {
    archive & makeXmlNameValue(u"id", r.id);
    // Only the vector is archived. The paramMap beside it is derived from it and rebuilt by
    // resetMap.
    archive & makeXmlNameValue(u"params", r.params);
}

template <typename Archive>
void fields(Archive& archive, MoSignalListItem& r) {
    // An id that is no integer raises, which fails the whole read.
    archive & makeXmlNameValue(u"id", r.id);
    archive & makeXmlNameValue(u"name", r.name);
}

template <typename Archive>
void fields(Archive& archive, MoSignalListSettings& r) {
    archive & makeXmlNameValue(u"id", r.id);
    archive & makeXmlNameValue(u"items", r.items);
}

// Overload resolution on the record type picks the field list, so a new kind of record needs its
// own fields overload and the two member wrappers below.
template <typename Record>
bool saveRecord(MoXmlOutputArchive& archive, const Record& record) {
    // The overloads take a mutable reference because loading assigns through it; the cast lets
    // saving use the same list.
    fields(archive, const_cast<Record&>(record));
    return true;
}

template <typename Record>
bool loadRecord(MoXmlInputArchive& archive, Record& record) {
    fields(archive, record);
    return true;
}

} // namespace

// The records ignore the version number, so each has a single layout.
bool MoSignalCommandSettings::save(MoXmlOutputArchive& a, unsigned int) const { return saveRecord(a, *this); }
bool MoSignalCommandSettings::load(MoXmlInputArchive& a, unsigned int) { return loadRecord(a, *this); }
bool MoSignalParamSettings::save(MoXmlOutputArchive& a, unsigned int) const { return saveRecord(a, *this); }
bool MoSignalParamSettings::load(MoXmlInputArchive& a, unsigned int) { return loadRecord(a, *this); }
bool MoSignalValueSettings::save(MoXmlOutputArchive& a, unsigned int) const { return saveRecord(a, *this); }
bool MoSignalValueSettings::load(MoXmlInputArchive& a, unsigned int) { return loadRecord(a, *this); }
bool MoSignalListItem::save(MoXmlOutputArchive& a, unsigned int) const { return saveRecord(a, *this); }
bool MoSignalListItem::load(MoXmlInputArchive& a, unsigned int) { return loadRecord(a, *this); }
bool MoSignalListSettings::save(MoXmlOutputArchive& a, unsigned int) const { return saveRecord(a, *this); }
bool MoSignalListSettings::load(MoXmlInputArchive& a, unsigned int) { return loadRecord(a, *this); }

MoSignal::MoSignal() {
    classId = MoClassId::option;
    writeTarget = MoWriteTarget::ownFile;
}

// Returns the shared object even when reading failed, so a non-null result does not mean success.
// A later call with another path loads into the same object, and pointers from earlier calls then
// see the new contents. Null options select the defaults.
MoSignal* MoSignal::loadFromFile(const UnicodeString& path, const MoDocumentIoOptions* ioOptions) {
    if (path.IsEmpty()) assertFailed(u"!path.IsEmpty()");
    const MoDocumentIoOptions& options = ioOptions ? *ioOptions : defaultIoOptions;
    if (!gSignal) gSignal = new MoSignal;
    gSignal->path = path;
    // A file that exists but cannot be read is left as it is for the user
    // to mend; only a missing one is created.
    if (!gSignal->MoDocumentBase::loadFromFile(path, options) && gSignal->fileMissing && !options.readOnly)
        gSignal->saveToFile(path, options);
    return gSignal;
}

// Pointers handed out by loadFromFile dangle after this. A second call does nothing, as deleting
// null is allowed, and the next load makes a new object.
void MoSignal::destroy() {
    delete gSignal;
    gSignal = nullptr;
}

UnicodeString MoSignal::defaultExtension() { return gMoFileExtSignalSettings; }

UnicodeString MoSignal::defaultFileFilter() {
    return Format(u"Signal settings files (*.%s)|*.%s", {gMoFileExtSignalSettings, gMoFileExtSignalSettings});
}

// The name "foo" leads to foo with the default extension under plugins/signal_settings in the data
// folder. An empty name means the default file directly in the data folder and is not logged.
UnicodeString MoSignal::filePathForName(const UnicodeString& name) {
    const UnicodeString& dataFolder = getProductDataFolder(false);
    const UnicodeString defaultPath = MoPath::combine(dataFolder, u"default." + defaultExtension());
    if (name.IsEmpty()) return defaultPath;
    // The name becomes part of a path, so ".." is refused wherever it stands, even in "a..b",
    // along with invalid characters and names made of blanks. Pos counts from 1 and gives 0 for no
    // match.
    if (name.Pos(u"..") > 0 || MoPath::containsInvalidFileNameChars(name) || name.Trim().IsEmpty()) {
        writeLog(MoLogLevel::warning, u"Invalid signal settings name is ignored. The default is used. name:%s",
                 {name});
        return defaultPath;
    }
    return MoPath::combine(dataFolder, u"plugins/signal_settings/" + name + u"." + defaultExtension());
}

// The maps store addresses of vector elements, so this must run again after a change that can
// move, add or remove elements. When an id occurs twice, the later element replaces the earlier
// one: with the same id at positions 0 and 3, the lookup finds position 3.
void MoSignal::resetMap() {
    commandMap.clear();
    valueMap.clear();
    listMap.clear();
    for (const MoSignalCommandSettings& command : commands) commandMap[command.id] = &command;
    // Values and lists are taken by mutable reference because each carries an inner map to refill;
    // commands have none, so they are only pointed to.
    for (MoSignalValueSettings& value : values) {
        value.paramMap.clear();
        for (const MoSignalParamSettings& param : value.params) value.paramMap[param.id] = &param;
        valueMap[value.id] = &value;
    }
    for (MoSignalListSettings& list : lists) {
        list.itemMap.clear();
        for (const MoSignalListItem& item : list.items) list.itemMap[item.id] = &item;
        listMap[list.id] = &list;
    }
}

bool MoSignal::writeDocument(MoXmlOutputArchive& archive) {
    // The root must exist before save adds its elements. Its first name is the one readDocument
    // insists on, so the two must change together.
    archive.createRootElement(u"MotiloomSignal", u"Signal", u"1.00.00", UnicodeString(MoGetBuildEditionName()));
    return save(archive, 0);
}

bool MoSignal::readDocument(MoXmlInputArchive& archive) {
    // An int thrown in here is a message id and is shown as such; other exceptions end in the
    // general message for an invalid file. Both routes return false.
    try {
        UnicodeString root;
        // A missing or foreign root is rejected before load touches the members, so the current
        // settings survive that case.
        if (!archive.readRootElement(&root, nullptr, nullptr, nullptr) || root != u"MotiloomSignal")
            throw static_cast<int>(MoMessageId::ErrorFileUnknownType);
        return load(archive, 0);
    } catch (int messageId) {
        showMessage(static_cast<MoMessageId>(messageId), {MoPath::toMessagePath(path)});
    } catch (...) {
        showMessage(MoMessageId::ErrorFileLoadFailedInvalid, {MoPath::toMessagePath(path)});
    }
    return false;
}

bool MoSignal::save(MoXmlOutputArchive& archive, unsigned int version) const {
    MoDocumentBase::save(archive, version);
    archive & makeXmlNameValue(u"commands", commands);
    archive & makeXmlNameValue(u"values", values);
    archive & makeXmlNameValue(u"lists", lists);
    return true;
}

bool MoSignal::load(MoXmlInputArchive& archive, unsigned int version) {
    MoDocumentBase::load(archive, version);
    archive & makeXmlNameValue(u"commands", commands);
    archive & makeXmlNameValue(u"values", values);
    archive & makeXmlNameValue(u"lists", lists);
    // Has to follow the reading of the three vectors, since filling them can reallocate their
    // elements and leave earlier addresses dangling.
    resetMap();
    return true;
}
