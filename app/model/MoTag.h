#pragma once
// A named colour label that cells and other project items carry.

#include "app/model/MoRgba.h"

class MoTag {
public:
    virtual ~MoTag() = default;

    // "name" and "color" (the ARGB number); a missing "color" keeps the colour.
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    // Black or white, whichever stays readable on the tag's colour.
    MoRgba<unsigned char> textColor() const;
    static int maxNameLength() { return 16; }

    friend bool operator==(const MoTag& a, const MoTag& b) { return a.name == b.name && a.color == b.color; }

    UnicodeString name;
    MoRgba<unsigned char> color;
};
