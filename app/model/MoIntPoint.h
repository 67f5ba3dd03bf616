/*
 * A pair of ints for key values, whose virtual save and load pass straight to non-virtual archive
 * methods that use the common integer text form.
 */
#pragma once
// Integer point, stored as "x y".

#include "app/serialization/MoValueTextForms.h"
#include "platform/rtl/SysUtils.h"

class MoIntPoint {
public:
    MoIntPoint() = default;
    MoIntPoint(int x_, int y_) : x(x_), y(y_) {}
    MoIntPoint(const MoIntPoint&) = default;
    MoIntPoint& operator=(const MoIntPoint&) = default;
    virtual ~MoIntPoint() = default;

    // For (3, -4) this gives "x: 3 y: -4 ", which is not the stored form "3 -4".
    virtual UnicodeString ToString() const { return u"x: " + IntToStr(x) + u" y: " + IntToStr(y) + u" "; }
    virtual operator UnicodeString() const { return ToString(); }
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const {
        return saveToArchive(archive, version);
    }
    virtual bool load(MoXmlInputArchive& archive, unsigned int version) { return loadFromArchive(archive, version); }

    bool saveToArchive(MoXmlOutputArchive& archive, unsigned int) const { return MoSaveIntsText(archive, {x, y}); }
    bool loadFromArchive(MoXmlInputArchive& archive, unsigned int) {
        // True is returned whatever the text held, so the result does not tell a caller that
        // numbers were missing.
        MoLoadIntsText(archive, {&x, &y});
        return true;
    }

    friend bool operator==(const MoIntPoint& a, const MoIntPoint& b) { return a.x == b.x && a.y == b.y; }

    int x = 0;
    int y = 0;
};
