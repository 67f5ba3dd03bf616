#pragma once
// Base of the particle elements: one configurable function of an emitter
// with its parameters, its XML form, its editor rows and its enabled flag.

#include "app/effects/MoEffectRangeValue.h"
#include "app/model/MoRgba.h"
#include "app/serialization/MoProjectItem.h"

#include <string>
#include <vector>

// Kinds of editor rows.
enum : int {
    MoAttrFloat = 0,
    MoAttrInt = 1,
    MoAttrByte = 2,
    MoAttrFloatRange = 5,
    MoAttrIntRange = 6,
    MoAttrColorRange = 7,
};

// One editor row; a null label ends a table.
struct AttributeTableST {
    const char* label;
    int kind;
    int flag;
    void* field;
    float minimum;
    float maximum;
};

class MoEffectEmitter;
class MoEffectRenderEmitter;
class MoEffectRenderParticle;

using MoEffectColorRange = MoEffectRangeValue<MoRgba<unsigned char>>;

class MoEffectElementBase : public MoProjectItem {
public:
    MoEffectElementBase();
    MoEffectElementBase(const MoEffectElementBase&) = delete;
    ~MoEffectElementBase() override = default;

    // A fresh element of the object's own class, default fields, disabled.
    virtual MoEffectElementBase* new_() const = 0;
    // Hooks of the incremental runtime's emitters and particles.
    virtual void debugDrawEmitter(MoEffectRenderEmitter* emitter) {}
    virtual void initializeEmitter(MoEffectRenderEmitter* emitter) {}
    virtual void stepEmitter(MoEffectRenderEmitter* emitter) {}
    virtual void emitterHook(MoEffectRenderEmitter* emitter) {}
    // Fills the parameter fields of a deterministic emitter.
    virtual void initializeEmitter(MoEffectEmitter* emitter) {}
    virtual void InitializeParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) {}
    virtual void stepParticle(MoEffectRenderParticle* particle) {}
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const { return true; }
    virtual bool load(MoXmlInputArchive& archive, unsigned int version) { return true; }
    virtual MoEffectElementBase& operator=(const MoEffectElementBase& other) { return *this; }
    virtual bool operator==(const MoEffectElementBase& other) const { return true; }
    virtual bool operator!=(const MoEffectElementBase& other) const { return !(*this == other); }

    void setName(const UnicodeString& newName) { name = newName; }
    // Copies rows up to a null label or the count; the row pointers must
    // refer to this element's own fields.
    void setAttributeTable(const AttributeTableST* rows, int count);
    const std::vector<AttributeTableST>& attributeTable() const { return attributeTable_; }

    bool enabled = false;

protected:
    // The attribute name, then the item fields; load also enables.
    bool saveHeader(MoXmlOutputArchive& archive, unsigned int version) const;
    bool loadHeader(MoXmlInputArchive& archive, unsigned int version);

private:
    std::vector<AttributeTableST> attributeTable_;
    std::vector<std::string> labels_;
};

class MoVector2;

// Field forms of the element XML: plain values, vectors and ranges. An
// absent key leaves the field as it is.
namespace MoEffectXml {
void save(MoXmlOutputArchive& archive, const char16_t* key, int value);
void save(MoXmlOutputArchive& archive, const char16_t* key, float value);
void save(MoXmlOutputArchive& archive, const char16_t* key, const MoVector2& value);
void save(MoXmlOutputArchive& archive, const char16_t* key, const MoEffectRangeValue<int>& value);
void save(MoXmlOutputArchive& archive, const char16_t* key, const MoEffectRangeValue<float>& value);
void save(MoXmlOutputArchive& archive, const char16_t* key, const MoEffectColorRange& value);
void load(MoXmlInputArchive& archive, const char16_t* key, int& value);
void load(MoXmlInputArchive& archive, const char16_t* key, float& value);
void load(MoXmlInputArchive& archive, const char16_t* key, MoVector2& value);
void load(MoXmlInputArchive& archive, const char16_t* key, MoEffectRangeValue<int>& value);
void load(MoXmlInputArchive& archive, const char16_t* key, MoEffectRangeValue<float>& value);
void load(MoXmlInputArchive& archive, const char16_t* key, MoEffectColorRange& value);
}   // namespace MoEffectXml
