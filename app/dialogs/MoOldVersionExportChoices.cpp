/*
 * Stateless helpers for the export: one walks the version enumeration, another turns its result
 * into tags of the same order, and two resolve and check the output folder.
 */
#include "app/dialogs/MoOldVersionExportChoices.h"

#include "app/foundation/MoPath.h"

const UnicodeString gMoDefaultExportFolder(u"./Exported/");

std::vector<MoEditorVersionId> MoOlderEditorVersions() {
    std::vector<MoEditorVersionId> versions;
    // Relies on the enumerators running without gaps from v5_8; v6_5 itself is left out.
    for (int id = static_cast<int>(MoEditorVersionId::v5_8); id < static_cast<int>(MoEditorVersionId::v6_5); ++id)
        versions.push_back(static_cast<MoEditorVersionId>(id));
    return versions;
}

std::vector<MoTag> MoEditorVersionTags(const std::vector<MoEditorVersionId>& versions) {
    std::vector<MoTag> tags;
    for (MoEditorVersionId version : versions) {
        MoTag tag;
        tag.name = MoGetFileVersionDesc(version).label;
        tag.color.fromARGB(0x80353535u);
        tags.push_back(tag);
    }
    return tags;
}

UnicodeString MoShownOutputFolder(const UnicodeString& typed, const UnicodeString& projectFolder) {
    if (MoPath::isAbsolute(typed)) return typed;
    return MoPath::makeAbsolute(projectFolder, typed);
}

bool MoOutputFolderUsable(const UnicodeString& folder) {
    // The order matters: an empty name is never looked up, and writability is asked only of an
    // existing folder.
    return !folder.IsEmpty() && MoPath::exists(folder, true) && MoPath::isWritable(folder);
}
