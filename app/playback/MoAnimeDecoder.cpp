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
        const double local[6] = {c * sx, -s * sy, x, s * sx, c * sy, y};
        const MoPartState* up = getPartState(part->parentPart());
        double* m = state->matrix;
        double worldZ = z;
        if (up) {
            const double* p = up->matrix;
            m[0] = p[0] * local[0] + p[1] * local[3];
            m[1] = p[0] * local[1] + p[1] * local[4];
            m[2] = p[0] * local[2] + p[1] * local[5] + p[2];
            m[3] = p[3] * local[0] + p[4] * local[3];
            m[4] = p[3] * local[1] + p[4] * local[4];
            m[5] = p[3] * local[2] + p[4] * local[5] + p[5];
            worldZ += up->worldPosition.z;
        } else {
            std::copy(local, local + 6, m);
        }
        state->worldPosition = MoVector3(static_cast<float>(m[2]), static_cast<float>(m[5]), static_cast<float>(worldZ));
    }
}

MoPartState* MoAnimeDecoder::getPartState(const MoPart* part) const {
    const auto it = byPart_.find(part);
    return it == byPart_.end() ? nullptr : it->second;
}
