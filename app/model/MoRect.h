#pragma once
// Rectangle record: top-left corner, width and height; an integer one is
// stored as "x y w h".

#include "app/serialization/MoValueTextForms.h"

template <typename T>
class MoRectOf {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int) const
        requires std::same_as<T, int>
    {
        return MoSaveIntsText(archive, {x, y, w, h});
    }
    bool load(MoXmlInputArchive& archive, unsigned int)
        requires std::same_as<T, int>
    {
        MoLoadIntsText(archive, {&x, &y, &w, &h});
        return true;
    }

    T x{};
    T y{};
    T w{};
    T h{};
};
