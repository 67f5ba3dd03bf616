// The panel's row tree: building it from the part tree and the walks that
// collect rows.

#include "app/views/timeline/TFrameControlFloating.h"

#include "app/model/MoAnime.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"

#include <algorithm>

// Builds the rows below a given row from the part tree, then answers questions about them by
// walking the finished tree. Rows only borrow their part and its tracks, so they must be rebuilt
// when those objects go away. Children keep a pointer to their parent row, which means m_Children
// must not move its elements when it grows.
void TFrameControlFloating::BuildChildRows(FrameControlRow& row, MoPart* part) {
    if (!part) return;
    if (anime_) {
        if (const MoPartAnime* partAnime = anime_->anime(part)) row.m_pAnimeTracks = &partAnime->attrKeyListDic_;
        if (!anime_->isSetup)
            if (MoAnime* setup = anime_->getMySetupAnimation())
                if (const MoPartAnime* partAnime = setup->anime(part)) row.m_pSetupTracks = &partAnime->attrKeyListDic_;
    }
    // The tree shows the top-most part, the last child, first.
    for (MoTreeNode* node = part->lastChild; node; node = node->prev) {
        auto* child = static_cast<MoPart*>(node);
        FrameControlRow& childRow = row.m_Children.emplace_back(child->name, child);
        childRow.m_pParent = &row;
        childRow.m_bTitleChanged = true;
        BuildChildRows(childRow, child);
    }
}

// Adds to the list without clearing it, in the order of the walk. Returning true keeps the walk
// going.
void TFrameControlFloating::GetSelectedRows(std::vector<FrameControlRow*>& rows) const {
    WalkRows([&rows](FrameControlRow& row) {
        if (row.m_bSelected) rows.push_back(&row);
        return true;
    });
}

void TFrameControlFloating::GetSelectedRowsWithDescendants(std::set<FrameControlRow*>* rows) const {
    std::vector<FrameControlRow*> selected;
    GetSelectedRows(selected);
    // A selected row inside another selected row is reached twice, and the set keeps it once.
    auto collect = [rows](FrameControlRow& row) {
        rows->insert(&row);
        return true;
    };
    for (FrameControlRow* top : selected) walkRows(*top, collect);
}

bool TFrameControlFloating::HasSelectedAncestor(const FrameControlRow* row) const {
    if (!row) return false;
    // The search starts at the parent, so the row's own selection does not count.
    for (const FrameControlRow* up = row->m_pParent; up; up = up->m_pParent)
        if (up->m_bSelected) return true;
    return false;
}

// A row is compared with earlier entries only, so ancestors must come before their descendants. In
// the list A, child of A, B the child goes, and i stays put to test B next.
void TFrameControlFloating::RemoveDescendantRows(std::vector<FrameControlRow*>& rows) const {
    for (std::size_t i = 0; i < rows.size();) {
        const bool nested = std::any_of(rows.begin(), rows.begin() + std::ptrdiff_t(i),
                                        [&](const FrameControlRow* earlier) { return earlier->IsAncestorOf(*rows[i]); });
        if (nested)
            rows.erase(rows.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

FrameControlRow* TFrameControlFloating::FindPartRow(const MoPart* part) const {
    if (!part) return nullptr;
    FrameControlRow* found = nullptr;
    WalkRows([&](FrameControlRow& row) {
        if (row.m_pPart == part) found = &row;
        // Returning false ends the walk at the first match.
        return !found;
    });
    return found;
}

void TFrameControlFloating::GetTreeParts(std::vector<MoPart*>& parts) const {
    std::vector<FrameControlRow*> rows;
    GetSelectedRows(rows);
    // Rows without a part are left out, so the list can be shorter than the row selection.
    for (FrameControlRow* row : rows)
        if (row->m_pPart) parts.push_back(row->m_pPart);
}

MoPart* TFrameControlFloating::GetActiveRowPart() const { return activeRow_ ? activeRow_->m_pPart : nullptr; }
