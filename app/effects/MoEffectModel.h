#pragma once
// An effect: its settings and its tree of nodes, with the flat node list in
// depth-first order.

#include "app/model/MoRgba.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <cstdint>
#include <vector>

class MoEffectNode;

class MoEffectModel {
public:
    // Default settings and the tree root, "Emitter_1", "Particle_1".
    MoEffectModel();
    MoEffectModel(const MoEffectModel&) = delete;
    MoEffectModel& operator=(const MoEffectModel&) = delete;
    virtual ~MoEffectModel();
    // Renumbers the nodes as it writes them.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version);
    // Replaces the tree. A node list that does not form a tree (no root
    // first, a parent index out of range, on itself or ahead) raises the
    // unknown-file message and keeps the tree as it was.
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    void updateNodeList();
    MoEffectNode* getRoot() const { return root_; }
    const std::vector<MoEffectNode*>& getNodeList() const { return nodeList_; }

    std::int32_t lockRandSeed = 0;
    bool isLockRandSeed = false;
    std::int32_t fps = 30;
    MoRgba<unsigned char> bgcolor{0, 0, 0, 255};
    std::int32_t renderVersion = 2;
    std::int32_t layoutScaleX = 100;
    std::int32_t layoutScaleY = 100;

private:
    MoEffectNode* root_ = nullptr;   // owned with its tree
    std::vector<MoEffectNode*> nodeList_;
};
