#pragma once
// Choices for packing pictures into one texture image. Held by the
// preferences, each project and each cell map; a new holder copies the one
// before it. No range is checked.

#include "app/model/MoIntPoint.h"

#include <cstdint>

class MoTexPackSettings {
public:
    MoTexPackSettings() = default;
    MoTexPackSettings(const MoTexPackSettings&) = default;
    MoTexPackSettings& operator=(const MoTexPackSettings&) = default;
    virtual UnicodeString ToString() const;
    virtual operator UnicodeString() const { return ToString(); }
    virtual ~MoTexPackSettings() = default;
    // Five child elements of the holder's element.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // Absent elements keep their values; always true.
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    friend bool operator==(const MoTexPackSettings& a, const MoTexPackSettings& b) {
        return a.maxSize == b.maxSize && a.forcePo2 == b.forcePo2 && a.forceSquare == b.forceSquare &&
               a.margin == b.margin && a.padding == b.padding;
    }

    MoIntPoint maxSize{4096, 4096};
    bool forcePo2 = true;
    bool forceSquare = false;
    std::int32_t margin = 0;
    std::int32_t padding = 1;
};
