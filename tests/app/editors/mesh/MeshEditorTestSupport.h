#pragma once
// Point lists written as pairs in the mesh editor's tests.

#include "app/geometry/MoVector.h"

#include <utility>
#include <vector>

using MePoints = std::vector<std::pair<float, float>>;

inline std::vector<MoVector2> meVectors(const MePoints& points) {
    std::vector<MoVector2> out;
    for (const auto& [x, y] : points) out.emplace_back(x, y);
    return out;
}

inline MePoints mePairs(const std::vector<MoVector2>& points) {
    MePoints out;
    for (const MoVector2& p : points) out.emplace_back(p.x, p.y);
    return out;
}
