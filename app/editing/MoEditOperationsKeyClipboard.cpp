// Copying keys to the editor clipboard, pasting them back, and duplicating
// the key in effect before a frame.

#include "app/editing/MoEditOperations.h"

#include "app/editing/MoFrameUndo.h"
#include "app/editing/MoKeyEditSupport.h"
#include "app/editing/MoPasteKeysUndo.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoClipboard.h"
#include "app/foundation/MoModule.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoDeformAttr.h"
#include "app/clipboard/MoKeyClipboardData.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoGroupSection.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kAllKindCount = static_cast<int>(MoAttributeKind::num);

// The key of the kind at the frame as an entry relative to baseFrame; the
// copy remembers the end handle of the key before it.
void appendKeyClipboardEntry(std::vector<MoKeyframeEntry>& out, MoPartAnime* partAnime, int frame,
                             MoAttributeKind kind, int baseFrame) {
    MoKeyframe* copy = nullptr;
    if (kind != MoAttributeKind::invalid && partAnime) {
        const MoAttribute* track = partAnime->getAttribute(kind);
        if (const MoKeyframe* key = track ? track->findKeyframe(frame) : nullptr) {
            copy = key->duplicate();
            copy->time = frame - baseFrame;
            if (const MoKeyframe* previous = track->findPrevKeyframe(frame)) {
                copy->curve.savedPrevEnd = true;
                copy->curve.savedPrevEndT = previous->curve.endT;
                copy->curve.savedPrevEndV = previous->curve.endV;
            }
            if (kind == MoAttributeKind::DEFM && partAnime->animation && partAnime->part)
                copy->value->get<MoDeformAttr>().setMesh(partAnime->animation->getSetupMesh(partAnime->part, 0));
        }
    }
    out.emplace_back(kind, copy, frame - baseFrame);
}

// The part row in the timeline: its index in the model's tree order.
int rowOf(MoPart* part) {
    if (!part->ownerModel) return -1;
    const std::vector<MoPart*>& rows = part->ownerModel->getPartList();
    const auto at = std::find(rows.begin(), rows.end(), part);
    return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
}

struct RowKey {
    MoPart* part;
    int frame;
    int position;   // virtual row
};

// The selected part keys in row order; with the copy settings the keys of
// descendants follow their part as consecutive virtual rows. The timeline
// folds nothing here, so descendants are taken by copyNotFoldedKeyframes.
std::vector<RowKey> rowKeys(const std::set<std::pair<MoPart*, int>>& partKeys) {
    std::vector<RowKey> ordered;
    for (const auto& [part, frame] : partKeys) {
        const int row = rowOf(part);
        if (row >= 0) ordered.push_back({part, frame, row});
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const RowKey& a, const RowKey& b) {
        return a.position != b.position ? a.position < b.position : a.frame < b.frame;
    });
    const bool withChildren = gOptions && gOptions->frameControlViewSettings.copyNotFoldedKeyframes;
    if (!withChildren) return ordered;

    std::vector<RowKey> expanded;
    std::map<MoPart*, int> placed;
    int position = 0;
    int previousRow = 0;
    std::function<void(MoPart*, int, int)> add = [&](MoPart* part, int frame, int delta) {
        auto [at, isNew] = placed.emplace(part, 0);
        if (isNew) {
            position += delta;
            at->second = position;
        }
        for (const RowKey& k : expanded)
            if (k.part == part && k.frame == frame) return;
        expanded.push_back({part, frame, at->second});
        for (MoTreeNode* child = part->firstChild; child; child = child->next)
            add(static_cast<MoPart*>(child), frame, 1);
    };
    for (const RowKey& key : ordered) {
        add(key.part, key.frame, placed.count(key.part) ? 0 : key.position - previousRow);
        previousRow = key.position;
    }
    return expanded;
}

MoAnimePack* packOfAnime(const MoAnime* anime) { return anime ? anime->animePack : nullptr; }

} // namespace

void MoEditOperations::CopyKeyframe(bool cut, bool useKinds, const std::vector<MoAttributeKind>* kinds) {
    MoPart* current = MoCurrentKeyPart();
    MoAnime* anime = MoCurrentKeyAnime();
    if (!current || !anime) return;
    MoPartAnime* currentPartAnime = anime->anime(current);
    MoKeySelection selection = MoReadKeySelection();
    if (!selection.hasKeys()) {
        if (!selection.attributeLines.empty()) {
            if (!currentPartAnime) return;
            selection.attributeKeys.emplace(MoCurrentKeyAttribute(), MoCurrentKeyTime());
        } else {
            selection.partKeys.emplace(current, MoCurrentKeyTime());
        }
    }
    int first = 0, last = -1;
    selection.frameSpan(&first, &last);
    if (last - first + 1 < 1) assertFailed(u"frameLength > 0");
    auto payload = std::make_unique<MoKeyClipboardData>();
    payload->frameLength = last - first + 1;

    std::vector<std::pair<MoPart*, int>> copiedPartKeys;
    if (!selection.partKeys.empty()) {
        MoPart* rowPart = nullptr;
        int previousPosition = 0;
        for (const RowKey& key : rowKeys(selection.partKeys)) {
            if (key.part != rowPart) {
                payload->rowSteps.push_back(payload->keyGroups.empty() ? 0 : key.position - previousPosition);
                payload->keyGroups.emplace_back();
                rowPart = key.part;
                previousPosition = key.position;
            }
            std::vector<MoKeyframeEntry>& row = payload->keyGroups.back();
            MoPartAnime* partAnime = anime->anime(key.part);
            copiedPartKeys.emplace_back(key.part, key.frame);
            if (!partAnime) {
                appendKeyClipboardEntry(row, nullptr, key.frame, MoAttributeKind::invalid, first);
            } else if (useKinds) {
                if (kinds && kinds->empty()) return;
                for (const auto& [kind, track] : partAnime->attrKeyListDic_)
                    if (!kinds || std::find(kinds->begin(), kinds->end(), kind) != kinds->end())
                        appendKeyClipboardEntry(row, partAnime, key.frame, kind, first);
            } else {
                for (int k = 0; k < kAllKindCount; ++k)
                    appendKeyClipboardEntry(row, partAnime, key.frame, static_cast<MoAttributeKind>(k), first);
            }
        }
    } else {
        for (const auto& [kind, frame] : selection.attributeKeys)
            appendKeyClipboardEntry(payload->lineKeys, currentPartAnime, frame, kind, first);
    }
    MoClipboard::instance().copy(std::vector<MoClipboardObject*>{payload.release()});
    if (!cut) return;
    if (!copiedPartKeys.empty()) DeleteSelectedKeys(&copiedPartKeys);
    else DeleteSelectedKeys();
}

void MoEditOperations::PasteKeyframe(bool insert, MoPart* part, int frame) {
    if (!part) part = MoCurrentKeyPart();
    if (frame == -1) frame = MoCurrentKeyTime();
    MoAnime* anime = MoCurrentKeyAnime();
    if (!part || !anime) return;
    MoClipboard& clipboard = MoClipboard::instance();
    const MoClipboard::Items& items = clipboard.get();
    const auto* payload =
        items.empty() ? nullptr : dynamic_cast<const MoKeyClipboardData*>(items.front());
    if (!payload || payload->classId != MoClassId::keyAndTimeList) {
        MoBeep();
        return;
    }
    MoPasteKeysUndo::Handler* handler = MoIsSetupAnime(anime) ? MoPasteKeyToSetupHandler() : nullptr;
    const int length = payload->frameLength;
    // The end frame that follows the opened frames belongs to the paste:
    // one step takes both back, to the saved state where it began.
    MoUndoGroupSection onePaste;
    executeCommand(packOfAnime(anime), new MoPasteKeysUndo(*payload, anime, insert, part, frame, handler));
    if (insert && gOptions && gOptions->frameControlViewSettings.totalFrameLinkEndFrame) {
        const int start = anime->settings.startFrame;
        const int end = anime->settings.endFrame;
        executeCommand(packOfAnime(anime), new MoChangeAnimeStartEndFrameUndo(anime, frame < start ? start + length : start,
                                                                          frame <= end ? end + length : end));
    }
}

void MoEditOperations::DuplicatePreviousKeyframe(int frame, MoAttributeKind kind, MoPart* part) {
    if (!part) part = MoCurrentKeyPart();
    if (kind == MoAttributeKind::invalid) kind = MoCurrentKeyAttribute();
    MoAnime* anime = MoCurrentKeyAnime();
    if (!part || !anime || frame == 0) return;
    MoPartAnime* partAnime = anime->anime(part);
    if (!partAnime) return;

    MoKeyClipboardData payload;
    payload.frameLength = 1;
    auto copyAt = [](const MoKeyframe* key) {
        MoKeyframe* copy = key->duplicate();
        copy->time = 0;
        return copy;
    };
    if (kind == MoAttributeKind::invalid) {
        const int latest = partAnime->findKeyframeAtOrBefore(frame - 1);
        if (latest < 0) return;
        payload.keyGroups.emplace_back();
        payload.rowSteps.push_back(0);
        for (int k = 0; k < kAllKindCount; ++k) {
            const auto each = static_cast<MoAttributeKind>(k);
            const MoAttribute* track = partAnime->getAttribute(each);
            const MoKeyframe* key = track ? track->findKeyframe(latest) : nullptr;
            payload.keyGroups.back().emplace_back(each, key ? copyAt(key) : nullptr, 0);
        }
    } else {
        const MoAttribute* track = partAnime->getAttribute(kind);
        const MoKeyframe* key = track ? track->findKeyframeAtOrBefore(frame - 1) : nullptr;
        if (!key) return;
        payload.lineKeys.emplace_back(kind, copyAt(key), 0);
    }
    MoPasteKeysUndo::Handler* handler = MoIsSetupAnime(anime) ? MoPasteKeyToSetupHandler() : nullptr;
    executeCommand(packOfAnime(anime), new MoPasteKeysUndo(payload, anime, false, part, frame, handler));
}
