#include "app/model/MoPartAnime.h"

#include "app/foundation/MoAssert.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyframe.h"

MoPartAnime* MoPartAnime::currentSerializing = nullptr;

MoPartAnime::MoPartAnime(const MoPartAnime& source, MoAnime* animation_, MoPart* part_)
    : MoPartAnime(animation_, part_) {
    for (const auto& [kind, track] : source.attrKeyListDic_) {
        auto* copy = new MoAttribute(kind, this);
        attrKeyListDic_[kind] = copy;
        for (const auto& [time, key] : track->keyframeDic_) {
            MoKeyframe* duplicate = key->duplicate();
            if (!copy->addKeyframe(duplicate)) delete duplicate;
        }
    }
}

void MoPartAnime::clear() {
    for (auto it = attrKeyListDic_.begin(); it != attrKeyListDic_.end();) {
        it->second->initialize();
        delete it->second;
        it = attrKeyListDic_.erase(it);
    }
}

MoAttribute* MoPartAnime::getAttribute(MoAttributeKind kind) const {
    const int k = static_cast<int>(kind);
    const int num = static_cast<int>(MoAttributeKind::num);
    if (k < 0 || k >= num) {
        assertFailed(u"out of range->%s=%d is out of %d~%d", {u"attr", k, 0, num, UnicodeString()});
        return nullptr;
    }
    const auto it = attrKeyListDic_.find(kind);
    return it == attrKeyListDic_.end() ? nullptr : it->second;
}
