#pragma once
// The seven panel forms by pane, for code that treats them alike (their
// bounds, floating bounds and show state).

#include "app/editing/MoWindowDescriptions.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "app/views/layout/TLayoutFloating.h"
#include "app/views/layout/TLayoutInfoFloating.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "app/views/source/TSourceObjectFloating.h"
#include "app/views/timeline/TFrameControlFloating.h"

#include <utility>

// Calls visit with the typed panel of the pane; nothing for a window that
// is no pane or a panel that does not exist.
template <class Visit>
void MoVisitPanel(MoWindowId pane, Visit&& visit) {
    auto call = [&](auto* panel) {
        if (panel) visit(panel);
    };
    switch (pane) {
    case MoWindowId::sourceList: call(SourceListFloating); break;
    case MoWindowId::objectList: call(ObjectListFloating); break;
    case MoWindowId::sourceObject: call(SourceObjectFloating); break;
    case MoWindowId::layout: call(LayoutFloating); break;
    case MoWindowId::frameControl: call(FrameControlFloating); break;
    case MoWindowId::layoutInfo: call(LayoutInfoFloating); break;
    case MoWindowId::attribute: call(AttributeFloating); break;
    default: break;
    }
}

// The same by the pane's name; nothing for a name no pane has.
template <class Visit>
void MoVisitPanel(const UnicodeString& pane, Visit&& visit) {
    if (const MoPaneDescription* description = MoFindPaneDescription(pane))
        MoVisitPanel(description->id, std::forward<Visit>(visit));
}
