/*
 * Bundles four numbers of one type with equality, a labelled display text and, for int alone, a
 * plain archive text.
 */
#pragma once
// Rectangle record: top-left corner, width and height; an integer one is
// stored as "x y w h".

#include "app/serialization/MoValueTextForms.h"
#include "platform/rtl/SysUtils.h"

#include <type_traits>

template <typename T>
class MoRectOf {
public:
    MoRectOf() = default;
    MoRectOf(T x_, T y_, T w_, T h_) : x(x_), y(y_), w(w_), h(h_) {}
    MoRectOf(const MoRectOf&) = default;
    MoRectOf& operator=(const MoRectOf&) = default;
    virtual ~MoRectOf() = default;

    virtual UnicodeString ToString() const {
        // The text ends in a space: 1, 2, 3, 4 gives "x: 1 y: 2 w: 3 h: 4 ".
        return u"x: " + text(x) + u" y: " + text(y) + u" w: " + text(w) + u" h: " + text(h) + u" ";
    }
    virtual operator UnicodeString() const { return ToString(); }

    friend bool operator==(const MoRectOf& a, const MoRectOf& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    }

    // The constraint removes save and load from other instantiations, so a float rectangle still
    // compiles but cannot be archived. The order of the values here must match the order of the
    // addresses in load.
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

    static UnicodeString text(T v) {
        // The branch is chosen at compile time, so only the conversion that suits T is
        // instantiated.
        if constexpr (std::is_integral_v<T>) return IntToStr(v);
        else return FloatToStr(v);
    }

    T x{};
    T y{};
    T w{};
    T h{};
};
