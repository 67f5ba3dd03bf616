#pragma once
// The choices for packing pictures into one texture image. The preferences,
// each project and each cell map hold one ("texPackSettings").

#include "app/foundation/MoScopedValue.h"
#include "app/model/MoIntPoint.h"

class MoTexPackSettings {
public:
    MoTexPackSettings() = default;
    MoTexPackSettings(const MoTexPackSettings&) = default;
    MoTexPackSettings& operator=(const MoTexPackSettings&) = default;
    virtual ~MoTexPackSettings() = default;

    // Five "label: value " lines and an empty one.
    virtual UnicodeString ToString() const;
    virtual operator UnicodeString() const { return ToString(); }

    virtual bool save(MoXmlOutputArchive& archive, unsigned int) const {
        archive & makeXmlNameValue(u"maxSize", maxSize);
        archive & makeXmlNameValue(u"forcePo2", forcePo2);
        archive & makeXmlNameValue(u"forceSquare", forceSquare);
        archive & makeXmlNameValue(u"margin", margin);
        archive & makeXmlNameValue(u"padding", padding);
        return true;
    }
    // Missing elements keep their values; only a missing size goes unlogged.
    virtual bool load(MoXmlInputArchive& archive, unsigned int) {
        {
            MoScopedValue<bool> quiet(&archive.logMissingValues, false);
            archive & makeXmlNameValue(u"maxSize", maxSize);
        }
        archive & makeXmlNameValue(u"forcePo2", forcePo2);
        archive & makeXmlNameValue(u"forceSquare", forceSquare);
        archive & makeXmlNameValue(u"margin", margin);
        archive & makeXmlNameValue(u"padding", padding);
        return true;
    }

    friend bool operator==(const MoTexPackSettings& a, const MoTexPackSettings& b) {
        return a.maxSize == b.maxSize && a.forcePo2 == b.forcePo2 && a.forceSquare == b.forceSquare &&
               a.margin == b.margin && a.padding == b.padding;
    }

    MoIntPoint maxSize{4096, 4096};
    bool forcePo2 = true;
    bool forceSquare = false;
    int margin = 0;
    int padding = 1;
};
