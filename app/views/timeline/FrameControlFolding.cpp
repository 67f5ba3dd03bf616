// Folding and expanding rows, part visibility toggles, the jump into an
// instance part's animation and back, and the row queries.

#include "app/views/timeline/TFrameControlFloating.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/undo/MoUndoGroupSection.h"
#include "platform/ui/StdCtrls.h"

namespace {

// The fold is stored twice because RebuildRows, when it has no noted folds, reloads m_bCollapsed
// from the part's expandChildren; a change to the row alone would be lost there.
void setCollapsed(FrameControlRow& row, bool collapsed) {
    row.m_bCollapsed = collapsed;
    if (row.m_pPart) row.m_pPart->expandChildren = !collapsed;
}

void expandSubtree(FrameControlRow& row) {
    setCollapsed(row, false);
    for (FrameControlRow& child : row.m_Children) expandSubtree(child);
}

// The row's flag is only the view's copy, reloaded from the part's show on each RebuildRows. The
// lasting change goes through gEditOperations.
void setShown(FrameControlRow& row, bool shown) {
    row.m_bVisible = shown;
    if (row.m_pPart && gEditOperations) gEditOperations->ChangePartShow(row.m_pPart, shown);
}

}  // namespace

// For use after RebuildRows without a tree rebuild, which keeps the row objects, so the pointer is
// still good. If the refold hid the active row, activeRow_ ends up null.
void TFrameControlFloating::reselectActiveRow() {
    FrameControlRow* active = activeRow_;
    activeRow_ = nullptr;
    if (active && !active->m_bHiddenByCollapse) SelectRow(false, active, MoAttributeKind::invalid);
}

// Not symmetrical: folding closes this row alone, while unfolding opens every descendant too,
// whatever folds they had.
void TFrameControlFloating::ToggleFoldCurrentRow() {
    if (!activeRow_) return;
    setCollapsed(*activeRow_, !activeRow_->m_bCollapsed);
    if (!activeRow_->m_bCollapsed) expandSubtree(*activeRow_);
    RebuildRows(false, false, true);
}

void TFrameControlFloating::FoldOrAllExpandPartType(bool fold, MoPartType type) {
    WalkRows([&](FrameControlRow& row) {
        // The root ignores its own type and is never folded here, since that would hide the whole
        // tree; on expanding it is opened so that the rows below can show.
        if (&row == rootRow_.get()) {
            if (!fold) setCollapsed(row, false);
        } else if (row.m_pPart && row.m_pPart->type == type) {
            setCollapsed(row, fold);
        }
        return true;
    });
    RebuildRows(false, false, true);
    reselectActiveRow();
}

void TFrameControlFloating::TreeExpandAllChildren() {
    if (!activeRow_) return;
    expandSubtree(*activeRow_);
    RebuildRows(false, false, true);
}

void TFrameControlFloating::PartToggleVisibility() {
    if (!activeRow_) return;
    setShown(*activeRow_, !activeRow_->m_bVisible);
    // TreePaint only copies the back buffer, so the buffer must be redrawn before the repaint.
    UpdateTreeBuffer(nullptr, false);
    Tree->Repaint();
}

void TFrameControlFloating::PartToggleAllVisibility() {
    if (!rootRow_) return;
    int rows = 0, shown = 0;
    WalkRows([&](FrameControlRow& row) {
        ++rows;
        shown += row.m_bVisible;
        return true;
    });
    // The majority decides and a tie shows all: with 5 rows, 2 shown gives 2 <= 2 and shows
    // everything, while 3 shown hides everything.
    const bool show = shown <= rows / 2;
    {
        // The section's scope puts the whole walk's part changes into one undo group, closed
        // before the tree is redrawn.
        MoUndoGroupSection group;
        WalkRows([show](FrameControlRow& row) {
            setShown(row, show);
            return true;
        });
    }
    UpdateTreeBuffer(nullptr, false);
    Tree->Repaint();
}

void TFrameControlFloating::PartToggleExcludeVisibility() {
    if (!rootRow_) return;
    int shownOthers = 0;
    WalkRows([&](FrameControlRow& row) {
        shownOthers += &row != activeRow_ && row.m_bVisible;
        return true;
    });
    // One other row still shown is enough to hide all the others; they come back only once none is
    // shown. The active row keeps its state, and without an active row every row counts as
    // another.
    const bool show = shownOthers == 0;
    {
        MoUndoGroupSection group;
        WalkRows([&](FrameControlRow& row) {
            if (&row != activeRow_) setShown(row, show);
            return true;
        });
    }
    UpdateTreeBuffer(nullptr, false);
    Tree->Repaint();
}

// Marks are set and cleared only on objects that still exist: an animation
// or part deleted meanwhile may be held by the undo order, not by the project.
void TFrameControlFloating::setJumpMarks(bool on) const {
    MoAnime* origin = jumpSourceAnime_;
    if (!origin || !MoEditOperations::HasAnimation(origin)) return;
    origin->jumpOrigin = on;
    MoModel* model = origin->animePack ? origin->animePack->model : nullptr;
    // The part is checked against the origin's model separately, as it may be gone while its
    // animation remains.
    if (jumpSourcePart_ && model && model->hasPart(jumpSourcePart_)) jumpSourcePart_->jumpPart = on;
}

bool TFrameControlFloating::jumpOpen() const {
    return jumpSourceAnime_ && MoEditOperations::HasAnimation(jumpSourceAnime_) && jumpSourceAnime_->jumpOrigin;
}

void TFrameControlFloating::JumpToSourceAnime() {
    std::vector<MoPart*> parts;
    GetTreeParts(parts);
    // Works only with exactly one selected part, and that part must be an instance.
    if (parts.size() != 1 || parts.front()->type != MoPartType::instance) return;
    MoPart* part = parts.front();
    MoAnime* source = part->getRefAnime_();
    if (!source) return;
    // Clears the marks of an earlier jump while the fields still name it. Only one origin is held,
    // so a second jump replaces the first.
    setJumpMarks(false);
    jumpSourceAnime_ = anime_;
    jumpSourcePart_ = part;
    setJumpMarks(true);
    gController.SetCurrentAnime(source);
}

void TFrameControlFloating::ReturnTopParentAnime() {
    if (!jumpSourceAnime_) return;
    MoAnime* origin = jumpSourceAnime_;
    MoPart* part = jumpSourcePart_;
    // The marks must go before the fields are emptied, since setJumpMarks finds its objects
    // through them.
    setJumpMarks(false);
    jumpSourceAnime_ = nullptr;
    jumpSourcePart_ = nullptr;
    // A deleted origin cannot be shown again.
    if (MoEditOperations::HasAnimation(origin)) {
        gController.SetCurrentAnime(origin);
        MoModel* model = origin->animePack ? origin->animePack->model : nullptr;
        if (model) {
            const bool kept = model->hasPart(part);
            gController.SetCurrentPart(nullptr, MoAttributeKind::invalid, false);
            // If the part was deleted in the meantime, the root part is selected in its place.
            gController.SetCurrentPart(kept ? part : model->getRootPart(), MoAttributeKind::invalid, false);
        }
    }
    if (MoShellHost* shell = MoGetShellHost()) shell->SetCommandEnabled(u"ReturnTopParentAnime", false, false);
}

// No part counts as folded, but a part without a row counts as not folded.
bool TFrameControlFloating::IsPartRowFolded(MoPart* part) const {
    if (!part) return true;
    const FrameControlRow* row = FindPartRow(part);
    return row && row->m_bCollapsed;
}
