#pragma once
// A self-contained copy of a piece of an effect's node tree: a node with its
// behaviour settings and element values, and a record for every node below
// it, whatever its kind. The particle editor's node clipboard and the node
// part of its undo snapshots.
//
// Every child node is recorded (a second particle, a particle beside
// emitters, an emitter hanging directly below an emitter), so that a
// snapshot re-creates the tree it was taken from.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <vector>

class MoCell;
class MoEffectElementBase;
class MoEffectNode;

class COPYDATA {
public:
    enum class NodeKind { root, emitter, particle };

    COPYDATA();
    ~COPYDATA();
    COPYDATA(const COPYDATA&) = delete;
    COPYDATA& operator=(const COPYDATA&) = delete;

    // Resets the record: no behaviour, empty names, no children; the element
    // list (one element of every registered class) is kept and disabled.
    void initData();
    // Fills an empty element list from the emitter element registry.
    void listMake();
    void clearData();
    // Records the node and everything below it.
    void addData(MoEffectNode* node);

    // What recording an edit compares: names, kinds, order, element values,
    // cells and blend types; visibility plays no part.
    bool operator==(const COPYDATA& other) const;
    bool operator!=(const COPYDATA& other) const { return !(*this == other); }
    // The same, and every node's visibility too.
    bool sameWithVisibility(const COPYDATA& other) const;

    // The name of the recorded emitter's first particle (empty without one).
    UnicodeString particleName() const;

    std::vector<std::unique_ptr<MoEffectElementBase>> elements;
    MoCell* refCell = nullptr;
    UnicodeString cellName;
    UnicodeString cellMapName;
    std::int32_t blendType = 0;
    bool isEmitter = false;
    NodeKind kind = NodeKind::root;
    UnicodeString name;
    bool visible = true;
    std::vector<std::unique_ptr<COPYDATA>> children;

private:
    bool equal(const COPYDATA& other, bool withVisibility) const;
};

// The source element's enabled flag and values into the destination (both
// of the same class).
void copyMoEffectElement(MoEffectElementBase* destination, const MoEffectElementBase* source);
