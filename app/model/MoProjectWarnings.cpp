/*
 * Reports two kinds of trouble with project documents: an unavailable texture goes to the log,
 * while documents of one registry that share a base name are listed in a message box. The three
 * overlap checks differ only in the registry and the message id they pass on, and one template
 * does the grouping for them. The project itself is only read.
 */
#include "app/model/MoProjectWarnings.h"

#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoProject.h"
#include "app/model/MoSequencePack.h"

#include <map>
#include <vector>

namespace {

template <typename Document>
void MoWarnOverlappedFilename_(const std::map<UnicodeString, Document*>& registry, const UnicodeString& messageId) {
    std::map<UnicodeString, std::vector<const Document*>> groups;
    // The lower-cased key makes names that differ only in case clash: base names "Walk" and "walk"
    // land in one group, and both paths are reported.
    for (const auto& [documentPath, document] : registry) groups[document->baseName().LowerCase()].push_back(document);
    UnicodeString text;
    for (const auto& [key, documents] : groups)
        if (documents.size() >= 2)
            for (const Document* document : documents) text += u"\n" + document->path;
    // No group had two members, so the user sees no box.
    if (text.IsEmpty()) return;
    MoShowMessageDirect_(messageId, MoMsgDlgType::Warning, MoMsgDlgBtn::OK, MoMsgDlgBtn::OK, {text});
}

} // namespace

bool warnNonPowerOfTwoImage(const MoCellMapTexture* texture) {
    // A null texture counts as fine, so false comes only together with a log entry.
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
