#pragma once
// The animation of one part inside one animation: one key track per
// animated attribute kind, owned, in kind order.

#include "app/model/MoAttributeKind.h"
#include "app/serialization/MoProjectItem.h"

#include <map>

class MoAnime;
class MoAttribute;
class MoPart;

class MoPartAnime : public MoDataObject {
public:
    MoPartAnime() { classId = MoClassId::partAnime; }
    MoPartAnime(MoAnime* animation_, MoPart* part_) : MoPartAnime() {
        animation = animation_;
        part = part_;
    }
    // A deep copy of every track and key, attached to the animation and part.
    MoPartAnime(const MoPartAnime& source, MoAnime* animation_, MoPart* part_);
    MoPartAnime(const MoPartAnime&) = delete;
    MoPartAnime& operator=(const MoPartAnime&) = delete;
    ~MoPartAnime() override { clear(); }

    // Deletes every track with its keys.
    void clear();
    // Null when the kind has no track; a kind outside 0..46 is reported.
    MoAttribute* getAttribute(MoAttributeKind kind) const;
    bool hasAttribute(MoAttributeKind kind) const { return getAttribute(kind) != nullptr; }

    MoAnime* animation = nullptr;   // not owned
    MoPart* part = nullptr;         // not owned
    std::map<MoAttributeKind, MoAttribute*> attrKeyListDic_;   // owned

    // The part animation being written or read.
    static MoPartAnime* currentSerializing;
};
