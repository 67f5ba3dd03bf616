#include "app/model/MoAnimeRewriteUndo.h"

#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoAssert.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoVertexAnime.h"

MoVertexAnime operator*(const MoVertexAnime& value, const MoVector2& factors) {
    MoVertexAnime result = value;
    for (MoVector2& corner : result.offsets) corner *= factors;
    return result;
}

void OnScaleFloatValue::operator()(MoKeyframe* key, const MoKeyframe*) const {
    if (!key->value || key->value->valueType != MoKeyValueType::floating) return;
    key->value->get<float>() *= s;
    key->curve.startV *= s;
    key->curve.endV *= s;
}

void OnScaleVertexValue::operator()(MoKeyframe* key, const MoKeyframe*) const {
    if (!key->value || key->value->valueType != MoKeyValueType::vertex) return;
    MoVertexAnime& value = key->value->get<MoVertexAnime>();
    value = value * v;
}

void OnRestoreValueScale::operator()(MoKeyframe* key, const MoKeyframe* orgKey) const {
    if (!orgKey) return;
    if (key->value && orgKey->value) *key->value = *orgKey->value;
    key->curve.startV = orgKey->curve.startV;
    key->curve.endV = orgKey->curve.endV;
}

MoResizeAnimationUndo::~MoResizeAnimationUndo() = default;

void MoResizeAnimationUndo::apply(bool restore) {
    using K = MoAttributeKind;
    const OnRestoreValueScale restoring;
    const OnScaleFloatValue scaleX(scale.x), scaleY(scale.y), scaleZ(scale.z);
    const OnScaleVertexValue scaleXY(MoVector2(scale.x, scale.y));
    for (const auto& [part, partAnime] : anime_->animes) {
        const MoPartAnime* orgPartAnime = snapshot->anime(part);
        auto change = [&](K kind, const OnChangeValue& scaler) {
            const MoAttribute* track = partAnime->getAttribute(kind);
            if (!track) return;
            if (!orgPartAnime) {
                assertFailed(u"must exist->%s", {u"orgPartAnime", UnicodeString()});
                return;
            }
            const MoAttribute* orgKeys = orgPartAnime->getAttribute(kind);
            if (!orgKeys) {
                assertFailed(u"must exist->%s", {u"orgKeys", UnicodeString()});
                return;
            }
            const OnChangeValue& f = restore ? static_cast<const OnChangeValue&>(restoring) : scaler;
            for (const auto& [time, key] : track->keyframeDic_) f(key, orgKeys->findKeyframe(time));
        };
        if (scale.x != 1.0f) {
            change(K::POSX, scaleX);
            change(K::SIZX, scaleX);
        }
        if (scale.y != 1.0f) {
            change(K::POSY, scaleY);
            change(K::SIZY, scaleY);
        }
        if (scale.z != 1.0f) change(K::POSZ, scaleZ);
        if (scale.x != 1.0f || scale.y != 1.0f) change(K::VERT, scaleXY);
    }
}

void MoResizeAnimationUndo::onUpdate() { requestUpdateAnimationViews(1); }

MoResizeAnimationUndo* MoAnime::createResizeAnimationUndo(MoAnime* anime, const MoVector3& factors) {
    auto* command = new MoResizeAnimationUndo();
    command->anime_ = anime;
    command->scale = factors;
    command->snapshot = std::make_unique<MoAnime>(*anime);
    return command;
}
