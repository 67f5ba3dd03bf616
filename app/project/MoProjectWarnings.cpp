/*
 * Checks the contents of a project and tells the user what was found, in a message box for
 * clashing file names and in log lines for the rest. The file name checks hand one registry each
 * to a shared template. The checks of MoProject walk the animation packs, carry on after the first
 * find so that one run lists them all, and return false if there was one. Only the part renaming
 * at the end alters the documents, and it drops the global undo history; the deprecation check
 * merely raises a flag in the settings.
 */
#include "app/project/MoProjectWarnings.h"

#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoStringUtil.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequencePack.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoRecording.h"

#include <map>
#include <vector>

namespace {

// Groups the documents by lower-cased base name, so "a/Walk" and "b/walk" both fall under "walk"
// and are listed together. The sorted maps give the listing a stable order, by name and then by
// registry key.
template <typename Document>
void MoWarnOverlappedFilename_(const std::map<UnicodeString, Document*>& registry, const UnicodeString& messageId) {
    std::map<UnicodeString, std::vector<const Document*>> groups;
    for (const auto& [documentPath, document] : registry) groups[document->baseName().LowerCase()].push_back(document);
    UnicodeString text;
    for (const auto& [key, documents] : groups)
        if (documents.size() >= 2)
            for (const Document* document : documents) text += u"\n" + document->path;
    if (text.IsEmpty()) return;
    MoShowMessageDirect_(messageId, MoMsgDlgType::Warning, MoMsgDlgBtn::OK, MoMsgDlgBtn::OK, {text});
}

} // namespace

// A null texture gives true: there is nothing to warn about.
bool warnNonPowerOfTwoImage(const MoCellMapTexture* texture) {
    if (!texture || texture->isTextureAvailable()) return true;
    MoLogId_(MoLogLevel::warning, u"NonPowerOfTwoImage",
             {texture->absolutePath(), static_cast<int>(texture->getWidth()), static_cast<int>(texture->getHeight())});
    return false;
}

void MoWarnOverlappedAnimeFilename(const MoProject& project) {
    MoWarnOverlappedFilename_(project.animepacks_, u"Message_WarningOverlappedAnimeFilename");
}

void MoWarnOverlappedEffectFilename(const MoProject& project) {
    MoWarnOverlappedFilename_(project.effects_, u"Message_WarningOverlappedEffectFilename");
}

void MoWarnOverlappedSequenceFilename(const MoProject& project) {
    MoWarnOverlappedFilename_(project.sequencepacks_, u"Message_WarningOverlappedSequenceFilename");
}

namespace {

// The enum value is the index into the rates, so kind must be a real one; the end mark -1 would
// read in front of the array.
float inheritRate(const MoPart* part, MoAttributeKind kind) { return part->inheritRates[static_cast<int>(kind)]; }

// A root that passes its flips or hiding down (as older documents, which
// never stored the flag kinds, read) uses the deprecated inheritance.
bool inheritsOtherThanPlainly(const MoPart* part) {
    // A part below the root is plain only with the inherit type parent. A root is judged by its
    // rates instead: 1 for ALPH and 0 for both flips and HIDE, so a root with FLPH at 1 is
    // reported. Exact comparison works because 0 and 1 have exact float values.
    if (!part->isRoot()) return part->inheritType != MoInheritType::parent;
    return inheritRate(part, MoAttributeKind::ALPH) != 1.0f || inheritRate(part, MoAttributeKind::FLPH) != 0.0f ||
           inheritRate(part, MoAttributeKind::FLPV) != 0.0f || inheritRate(part, MoAttributeKind::HIDE) != 0.0f;
}

} // namespace

// Returns true when nothing deprecated is used. Each find gets its own line, so a part animation
// with both VCOL and FLPH logs two.
bool MoProject::deprecationWarning() {
    static const std::pair<MoAttributeKind, const char16_t*> kDeprecatedKinds[] = {
        {MoAttributeKind::VCOL, u"AttributeColor"},   {MoAttributeKind::FLPH, u"AttributeFliph"},
        {MoAttributeKind::FLPV, u"AttributeFlipv"},   {MoAttributeKind::ANCX, u"AttributeAnchorx"},
        {MoAttributeKind::ANCY, u"AttributeAnchory"},
    };
    bool result = true;
    for (const auto& [packPath, pack] : animepacks_) {
        for (const auto& [animeName, anime] : pack->animes_)
            for (const auto& [part, partAnime] : anime->animes)
                for (const auto& [kind, labelId] : kDeprecatedKinds)
                    if (partAnime->hasAttribute(kind)) {
                        MoLogId_(MoLogLevel::warning, u"Ver6DeprecationWarning",
                                 {anime->name, part->name, stringTableText(labelId)});
                        result = false;
                    }
        // The model is needed only for the inheritance check; the attributes above are checked
        // even for a pack without one.
        if (!pack->model) continue;
        for (MoPart* part : pack->model->getPartList())
            if (inheritsOtherThanPlainly(part)) {
                MoLogId_(MoLogLevel::warning, u"Ver6DeprecationWarning",
                         {pack->name, part->name, stringTableText(u"AttributeViewExpanderInheritance")});
                // Raised for inheritance finds only, and not lowered here when a later run finds
                // none.
                settings_.deprecatedFeaturesFound = true;
                result = false;
            }
    }
    return result;
}

// Only reports: a name refused by ObjectNameChack is logged and left unchanged.
bool MoProject::objectNameWarning() {
    bool result = true;
    for (const auto& [packPath, pack] : animepacks_) {
        if (!pack->model) continue;
        for (MoPart* part : pack->model->getPartList())
            if (!ObjectNameChack(part->name)) {
                MoLogId_(MoLogLevel::warning, u"WarningRenameObjectNameLog",
                         {pack->name, part->name, stringTableText(u"AttributeViewExpanderPartInfo")});
                result = false;
            }
    }
    return result;
}

// Replaces each colon in part names by an underscore, in all packs that have a model.
void MoProject::CorrectPartNameForInstance() {
    // Holds until the function returns, so none of the renames becomes an undo step.
    MoUndoRecordingGuard notRecorded;
    for (const auto& [packPath, pack] : animepacks_) {
        if (!pack->model) continue;
        bool changed = false;
        // The loop runs over its own copy of the list, so renaming cannot disturb it.
        const std::vector<MoPart*> parts = pack->model->getPartList();
        for (MoPart* part : parts) {
            // Pos counts from 1 and gives 0 when the text does not occur.
            if (part->name.Pos(u":") == 0) continue;
            changed = true;
            // Copied before the rename, which replaces the name the log line still needs.
            const UnicodeString oldName = part->name;
            // "arm:l" becomes "arm_l"; the unique-name call settles the case where another part
            // already has that name.
            const UnicodeString newName =
                pack->model->getUniquePartName(StringReplace(oldName, u":", u"_", TReplaceFlag::ReplaceAll), false);
            pack->model->renamePart(part, newName, nullptr);
            MoLogId_(MoLogLevel::warning, u"InstancePartNameChange", {oldName, newName});
        }
        // With recording off, the renames leave no trace in the buffer of the pack, so it is
        // marked modified by hand.
        if (changed && pack->undoBuffer()) pack->undoBuffer()->markModified();
    }
    // Happens even when no part was renamed.
    if (gUndoBuffer) gUndoBuffer->clear();
}
