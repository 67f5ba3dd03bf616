#pragma once
// The value of a SIGN key: a list of commands, each with a list of typed
// parameters.

#include "app/model/MoSignalParamType.h"
#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <bit>
#include <cstdint>
#include <vector>

class MoCurve;
class MoXmlInputArchive;
class MoXmlOutputArchive;


class MoSignalParam {
public:
    virtual ~MoSignalParam() = default;
    // "paramId", "type" and, for index, integer and floating, "value".
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    std::int32_t intValue() const { return std::bit_cast<std::int32_t>(value); }
    float floatValue() const { return std::bit_cast<float>(value); }
    void setInt(std::int32_t v) { value = std::bit_cast<std::uint32_t>(v); }
    void setFloat(float v) { value = std::bit_cast<std::uint32_t>(v); }

    // The value counts for index, integer and floating only.
    friend bool operator==(const MoSignalParam& a, const MoSignalParam& b);

    UnicodeString paramId;
    MoSignalParamType type = MoSignalParamType::none;
    std::uint32_t value = 0;   // an int or a float, as the type says
};

class MoSignalCommand {
public:
    virtual ~MoSignalCommand() = default;
    // "active", "commandId", "params" (one "value" each), "note".
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    friend bool operator==(const MoSignalCommand& a, const MoSignalCommand& b) {
        return a.params == b.params && a.active == b.active && a.commandId == b.commandId && a.note == b.note;
    }

    bool active = true;
    UnicodeString commandId;
    std::vector<MoSignalParam> params;
    UnicodeString note;
};

class MoSignalAttr {
public:
    MoSignalAttr() = default;
    MoSignalAttr(const MoSignalAttr&) = default;
    MoSignalAttr& operator=(const MoSignalAttr&) = default;
    virtual ~MoSignalAttr() = default;

    virtual UnicodeString ToString() const { return UnicodeString(); }
    virtual operator UnicodeString() const { return ToString(); }
    // "commands", one "value" per command. Reading appends and never fails.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    friend bool operator==(const MoSignalAttr& a, const MoSignalAttr& b) { return a.commands == b.commands; }

    std::vector<MoSignalCommand> commands;
};

// Signal values do not move between keys: out is left as it is.
inline void interpolate(MoInterpolationType, const MoCurve&, float, const MoSignalAttr&, const MoSignalAttr&,
                        MoSignalAttr*) {}
