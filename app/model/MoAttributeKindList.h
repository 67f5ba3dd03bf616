#pragma once
// A list of attribute kinds stored as one "item" child per kind holding the
// kind's four-letter tag (the timeline's find-attribute filter, the
// attribute lists of project settings).

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoAttributeTraits.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <deque>

// Writes the kinds into the current element.
template <typename Sequence>
bool MoSaveAttributeKinds(MoXmlOutputArchive& archive, const Sequence& kinds) {
    for (MoAttributeKind kind : kinds) {
        const UnicodeString tag = toString(kind);
        archive.save(makeXmlNameValue(u"item", tag));
    }
    return true;
}

// Replaces the kinds by those of the current element's children, in
// document order; a text that names no kind is skipped.
template <typename Sequence>
bool MoLoadAttributeKinds(MoXmlInputArchive& archive, Sequence& kinds) {
    kinds.clear();
    const std::int32_t n = archive.childCount();
    for (std::int32_t i = 0; i < n; ++i) {
        UnicodeString tag;
        if (!archive.load(makeXmlNameValue(i, tag))) continue;
        MoAttributeKind kind;
        fromString(&kind, tag);
        if (kind != MoAttributeKind::invalid) kinds.push_back(kind);
    }
    return true;
}

class MoAttributeKindList : public std::deque<MoAttributeKind> {
public:
    using std::deque<MoAttributeKind>::deque;

    bool save(MoXmlOutputArchive& archive, unsigned int) const { return MoSaveAttributeKinds(archive, *this); }
    bool load(MoXmlInputArchive& archive, unsigned int) { return MoLoadAttributeKinds(archive, *this); }
};
