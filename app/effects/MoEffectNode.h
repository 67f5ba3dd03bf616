#pragma once
// The nodes of an effect's tree (root, emitters, particles) and the
// behaviour that holds an emitter's or particle's elements.

#include "app/serialization/MoTreeNode.h"

#include <cstdint>
#include <vector>

class MoCell;
class MoEffectElementBase;
class MoEffectElementFactory;
class MoEffectEmitter;
class MoEffectRenderEmitter;
class MoEffectRenderParticle;

enum class MoRenderBlendType : std::int32_t { mix = 0, add = 1 };

class MoEffectBehavior final {
public:
    MoEffectBehavior() = default;
    MoEffectBehavior(const MoEffectBehavior&) = delete;
    MoEffectBehavior& operator=(const MoEffectBehavior&) = delete;
    ~MoEffectBehavior();

    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    // One disabled element per factory name, then "Basic" enabled.
    void createElements(const MoEffectElementFactory* factory);
    MoEffectElementBase* findElement(const UnicodeString& elementName) const;
    MoEffectElementBase* getBasicElement();
    // Looks the cell up in the current project by the two names.
    void setup();
    // The enabled elements fill the emitter, in list order.
    void initializeTarget(MoEffectEmitter* emitter);
    // The incremental runtime's hooks, each over the enabled elements in
    // list order. initalize also resolves the cell and hands it over.
    void initalize(MoEffectRenderEmitter* emitter);
    void stepEmitter(MoEffectRenderEmitter* emitter);
    void initializeTarget(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle);
    void updateParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle);
    void debugDrawElements(MoEffectRenderEmitter* emitter);

    std::vector<MoEffectElementBase*> elements;   // owned
    MoEffectElementBase* basicElement = nullptr;
    MoCell* cell = nullptr;
    UnicodeString CellName;
    UnicodeString CellMapName;
    MoRenderBlendType blendType = MoRenderBlendType::add;

private:
    // The cell names and blend type, present only with "CellName"; its
    // absence from the older place is no fault.
    void loadCellNames(MoXmlInputArchive& archive, bool olderPlace);
};

class MoEffectNode : public MoTreeNode {
public:
    MoEffectNode() = default;
    ~MoEffectNode() override = default;

    virtual UnicodeString GetType() const = 0;
    virtual MoEffectBehavior* getBehavior() = 0;
    // Sets the type word (the root also its name) before writing.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version);
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    std::int32_t arrayIndex = -1;
    std::int32_t parentIndex = -1;
    UnicodeString type;
    bool visible = true;
    // Whether the editor's tree shows the node's item open; not saved.
    bool expanded = false;
    bool treeRowFlag = false;
    bool accepted = true;

protected:
    virtual void prepareSave() = 0;
};

class MoEffectRootPart : public MoEffectNode {
public:
    MoEffectRootPart();
    UnicodeString GetType() const override { return u"Root"; }
    MoEffectBehavior* getBehavior() override { return nullptr; }

protected:
    void prepareSave() override;
};

class MoEffectEmitterPart : public MoEffectNode {
public:
    MoEffectEmitterPart();
    ~MoEffectEmitterPart() override { delete behavior_; }
    UnicodeString GetType() const override { return u"Emitter"; }
    MoEffectBehavior* getBehavior() override { return behavior_; }

protected:
    void prepareSave() override;

private:
    MoEffectBehavior* behavior_;
};

class MoEffectParticlePart : public MoEffectNode {
public:
    MoEffectParticlePart();
    ~MoEffectParticlePart() override { delete behavior_; }
    UnicodeString GetType() const override { return u"Particle"; }
    MoEffectBehavior* getBehavior() override { return behavior_; }

protected:
    void prepareSave() override;

private:
    MoEffectBehavior* behavior_;
};
