#include "app/playback/MoAnimeDecoder.h"

#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"

#include <cmath>
#include <numbers>

namespace {

float valueAt(const MoPartAnime* partAnime, MoAttributeKind kind, int frame) {
    float value = MoAttributeTraitsTable::get(kind).defaultValue;
    if (const MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr) track->value(frame, &value);
    return value;
}

} // namespace

void MoAnimeDecoder::initialize(MoAnime* anime) {
    anime_ = anime;
    states_.clear();
    byPart_.clear();
    MoModel* model = anime && anime->animePack ? anime->animePack->model : nullptr;
    if (!model) return;
    for (MoPart* part : model->getPartList()) {
        states_.push_back(std::make_unique<MoPartState>(part));
        byPart_[part] = states_.back().get();
    }
}

void MoAnimeDecoder::update() {
    const int frame = static_cast<int>(currentFrame);
    for (const auto& state : states_) {
        const MoPart* part = state->part;
        const MoPartAnime* partAnime = anime_ ? anime_->anime(part) : nullptr;
        const double x = valueAt(partAnime, MoAttributeKind::POSX, frame);
        const double y = valueAt(partAnime, MoAttributeKind::POSY, frame);
        const double z = valueAt(partAnime, MoAttributeKind::POSZ, frame);
        const double angle = valueAt(partAnime, MoAttributeKind::ROTZ, frame) * std::numbers::pi / 180.0;
        const double sx = valueAt(partAnime, MoAttributeKind::SCLX, frame);
        const double sy = valueAt(partAnime, MoAttributeKind::SCLY, frame);
        const double c = std::cos(angle), s = std::sin(angle);
        // Row vectors: (x, y, z, 1) x M, translation in the last row.
        MoTransformMatrix local;
        float* l = local.m;
        l[0] = static_cast<float>(c * sx);
        l[1] = static_cast<float>(s * sx);
        l[4] = static_cast<float>(-s * sy);
        l[5] = static_cast<float>(c * sy);
        l[12] = static_cast<float>(x);
        l[13] = static_cast<float>(y);
        l[14] = static_cast<float>(z);
        if (const MoPartState* up = getPartState(part->parentPart())) state->worldMatrix.multiply(local, up->worldMatrix);
        else state->worldMatrix = local;
        const float* w = state->worldMatrix.m;
        state->worldPosition = MoVector3(w[12], w[13], w[14]);
    }
}

MoPartState* MoAnimeDecoder::getPartState(const MoPart* part) const {
    const auto it = byPart_.find(part);
    return it == byPart_.end() ? nullptr : it->second;
}
