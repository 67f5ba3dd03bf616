// The editor-state text that the dispatcher logs after a command when
// command logging is on: one field per mask bit, each starting with a blank.

#include "app/commands/MoCommandContext.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoClipboard.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumNames.h"

#include <string>

namespace {

UnicodeString nameOrNone(const MoProjectItem* item) { return item ? item->name : UnicodeString(u"none"); }

UnicodeString pathOrNone(const MoDocumentBase* document) { return document ? document->path : UnicodeString(u"none"); }

UnicodeString number(long long value) { return UnicodeString(std::to_string(value)); }

// The casts rest on classId: the four document kinds share MoDocumentBase and are logged by path,
// and kinds outside the switch fall back to the item's name. An animation is logged by the path of
// its pack, so two animations of one pack give the same field.
UnicodeString fileField() {
    UnicodeString kind;
    MoProjectItem* item = gController.GetSourceListSelection(kind, nullptr);
    if (!item) return u"none";
    switch (item->classId) {
    case MoClassId::fileObject:
    case MoClassId::animePack:
    case MoClassId::cellMap:
    case MoClassId::effect: return static_cast<MoDocumentBase*>(item)->path;
    case MoClassId::animation:
        // An animation outside a pack has no path to give, so its own name is logged.
        if (const MoAnimePack* pack = static_cast<MoAnime*>(item)->animePack) return pack->path;
        return item->name;
    default: return item->name;
    }
}

// The first pointer that is set decides the form: parts gives "tree", then partKeys and
// attributeKeys give "chart" with details of the keys. With neither kind of key, frames 0 to 10
// and the active part "arm", the text is "chart, MinTime=0 MaxTime=10 none, part:arm".
UnicodeString selectionField(const MoFrameControlSelection& selection) {
    if (selection.parts) {
        const MoFrameControlSelection::PartList& parts = *selection.parts;
        // The list can be present and still hold no part; front() and back() need at least one, so
        // "?" stands in and numParts is 0.
        const UnicodeString top = parts.empty() ? UnicodeString(u"?") : parts.front()->name;
        const UnicodeString bottom = parts.empty() ? UnicodeString(u"?") : parts.back()->name;
        return u"tree, topPart=" + top + u" btmPart=" + bottom + u" numParts=" + number(parts.size());
    }
    UnicodeString text = u"chart, MinTime=" + number(selection.firstFrame) + u" MaxTime=" +
                         number(selection.lastFrame) + u" ";
    if (selection.partKeys) {
        std::vector<std::int32_t> rows;
        selection.getKeyPartRows(&rows);
        const auto& ordered = selection.orderedPartKeys;
        // Without an ordered key there is no top or bottom part to name, so the text ends after
        // the time range.
        if (ordered.empty()) return text;
        return text + u"topPart=" + ordered.front().first->name + u" btmPart=" + ordered.back().first->name +
               u" numParts=" + number(selection.getKeyParts().size());
    }
    if (selection.attributeKeys) {
        if (selection.activePart) text += selection.activePart->name;
        for (MoAttributeKind kind : selection.keyAttributeKinds) text += u" " + MoAttributeTraitsTable::strId(kind);
        return text;
    }
    text += u"none, ";
    if (selection.activePart) text += u"part:" + selection.activePart->name;
    // At most one attribute is named here, the first in the container's order.
    if (selection.attributeKinds && !selection.attributeKinds->empty())
        text += u"attr:" + MoAttributeTraitsTable::strId(*selection.attributeKinds->begin());
    return text;
}

// The class name comes from the first item alone, and num counts them all. The empty test has to
// stay ahead of front().
UnicodeString clipboardField() {
    MoClipboard& clipboard = MoClipboard::instance();
    if (clipboard.isEmpty()) return u"empty";
    const MoClipboard::Items& items = clipboard.get();
    return enumToName(items.front()->classId) + u" num=" + number(static_cast<unsigned long long>(items.size()));
}

}  // namespace

// Fields come in the order of the tests below, whatever the mask. With time and pane set, frame 12
// and a pane called "Timeline", the result is " time=12 at Timeline". The selection is the
// caller's, while the rest is read from the controller and hosts at the call. Without a project
// only the project and pane fields can appear.
UnicodeString describeEditorState(std::uint32_t mask, const MoFrameControlSelection& selection) {
    UnicodeString text;
    MoProject* project = gController.getProject();
    if (mask & MoStateLog::project) text += u" project=" + pathOrNone(project);
    if (project) {
        if (mask & MoStateLog::file) text += u" file=" + fileField();
        MoAnime* current = gController.getAnimation_();
        // A project can be open with no current animation, so current is tested before its pack is
        // read; nameOrNone and pathOrNone turn null into "none".
        if (mask & MoStateLog::animePack) text += u" animepack=" + pathOrNone(current ? current->animePack : nullptr);
        if (mask & MoStateLog::anime) text += u" anime=" + nameOrNone(current);
        if (mask & MoStateLog::part) text += u" part=" + nameOrNone(gController.getPart_());
        if (mask & MoStateLog::cellMap) text += u" cellmap=" + pathOrNone(gController.getCellMap_());
        if (mask & MoStateLog::cell) text += u" cell=" + nameOrNone(gController.getCell_());
        if (mask & MoStateLog::time) text += u" time=" + number(gController.getTime_());
        if (mask & MoStateLog::selection) text += u" selection=" + selectionField(selection);
        if (mask & MoStateLog::clipboard) text += u" clipboard=" + clipboardField();
    }
    if (mask & MoStateLog::pane) {
        const MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow;
        text += u" at " + (mainWindow ? mainWindow->activePaneName() : UnicodeString());
    }
    return text;
}
