#pragma once
// Handles of the curve segment that starts at a key. Stored as the text
// "startT startV endT endV" with the attribute "syncStartEnd"; the key
// times and the saved incoming handle are never stored.

#include "app/serialization/MoValueTextForms.h"

class MoCurve {
public:
    MoCurve() = default;
    MoCurve(const MoCurve&) = default;
    MoCurve& operator=(const MoCurve&) = default;
    virtual ~MoCurve() = default;

    virtual UnicodeString ToString() const { return UnicodeString(); }
    virtual operator UnicodeString() const { return ToString(); }
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const {
        return saveToArchive(archive, version);
    }
    virtual bool load(MoXmlInputArchive& archive, unsigned int version) { return loadFromArchive(archive, version); }

    bool saveToArchive(MoXmlOutputArchive& archive, unsigned int) const {
        MoSaveFloatsText(archive, {startT, startV, endT, endV});
        archive.save(makeXmlNameValue(u"syncStartEnd", syncStartEnd, true));
        return true;
    }
    bool loadFromArchive(MoXmlInputArchive& archive, unsigned int) {
        archive.load(makeXmlNameValue(u"syncStartEnd", syncStartEnd, true));
        MoLoadFloatsText(archive, {&startT, &startV, &endT, &endV});
        return true;
    }

    float startT = 0.0f;   // frame offset of the start handle from this key
    float startV = 0.0f;
    float endT = 0.0f;     // frame offset of the end handle from the next key
    float endV = 0.0f;
    // Frames of this key and the next, set for a bezier evaluation.
    float startKeyTime = 0.0f;
    float endKeyTime = 0.0f;
    // The end handle the previous key had toward this key when it was copied.
    bool savedPrevEnd = false;
    float savedPrevEndT = 0.0f;
    float savedPrevEndV = 0.0f;
    bool syncStartEnd = false;
};
