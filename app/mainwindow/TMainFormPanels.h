#pragma once
// The seven panel forms by pane name, for code that treats them alike
// (their bounds, floating bounds and show state).

#include "app/views/attribute/TAttributeFloating.h"
#include "app/views/layout/TLayoutFloating.h"
#include "app/views/layout/TLayoutInfoFloating.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "app/views/source/TSourceObjectFloating.h"
#include "app/views/timeline/TFrameControlFloating.h"

// Calls visit with the typed panel of the pane; nothing for an unknown
// name or a panel that does not exist.
template <class Visit>
void MoVisitPanel(const UnicodeString& pane, Visit&& visit) {
    auto call = [&](auto* panel) {
        if (panel) visit(panel);
    };
    if (pane == u"SourceList") call(SourceListFloating);
    else if (pane == u"ObjectList") call(ObjectListFloating);
    else if (pane == u"SourceObject") call(SourceObjectFloating);
    else if (pane == u"FrameControl") call(FrameControlFloating);
    else if (pane == u"Layout") call(LayoutFloating);
    else if (pane == u"LayoutInfo") call(LayoutInfoFloating);
    else if (pane == u"Attribute") call(AttributeFloating);
}
