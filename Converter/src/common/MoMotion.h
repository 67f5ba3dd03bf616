#pragma once
// The converters' motion model: a header, a tree of parts and an image list.

#include "Converter/src/common/MoAttribute.h"
#include "Converter/src/common/MoGeometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mo {

struct MoPart {
    enum Type : int32_t { Normal = 0, Root = 1, Null = 2, HitTest = 3, Sound = 4 };
    enum AlphaBlend : int32_t { Mix = 0, Multiply = 1, Add = 2, Subtract = 3 };

    int32_t type = Normal;
    std::string name;       // Shift_JIS
    int32_t id = -1;
    int32_t parentId = -1;
    int32_t picId = 0;
    MoRect picArea;
    int32_t alphaBlend = Mix;
    MoPoint origin;
    bool inheritEach = false;
    MoAttributes attributes;
};

using MoPartPtr = std::shared_ptr<MoPart>;

class MoNode;
using MoNodePtr = std::shared_ptr<MoNode>;
using MoNodeConstPtr = std::shared_ptr<const MoNode>;

class MoNode {
public:
    explicit MoNode(std::shared_ptr<const MoPart> part) : m_part(std::move(part)) {}

    // The deepest nesting of parts below the root.
    static constexpr size_t MaxDepth = 1000;
    // The most nodes a tree may hold: the runtime forms count parts in 16 bits.
    static constexpr size_t MaxNodes = 65535;

    // The first part of type 1 is the root; it always inherits on its own.
    // Empty when no part has type 1. Parts sharing an id each
    // receive the children. Throws std::runtime_error when the tree would
    // hold more than MaxNodes nodes or parts nest deeper than MaxDepth.
    static MoNodePtr createNodes(const std::vector<MoPartPtr>& parts);
    static void createChildren(const MoNodePtr& node, const std::vector<MoPartPtr>& parts);

    const MoPart& part() const { return *m_part; }
    int32_t getType() const { return m_part->type; }
    const std::string& getName() const { return m_part->name; }
    int32_t getId() const { return m_part->id; }
    int32_t getParentId() const { return m_part->parentId; }
    int32_t getPicId() const { return m_part->picId; }
    const MoRect& getPicArea() const { return m_part->picArea; }
    int32_t getAlphaBlend() const { return m_part->alphaBlend; }
    const MoPoint& getOrigin() const { return m_part->origin; }
    bool isInheritEach() const { return m_part->inheritEach; }
    bool isRoot() const { return m_part->type == MoPart::Root; }

    MoNodePtr getParent() const { return m_parent.lock(); }
    const std::vector<MoNodePtr>& getChildren() const { return m_children; }
    int32_t countTreeNodes() const;
    bool hasFrame(int32_t frameNo) const { return m_part->attributes.hasFrame(frameNo); }
    MoAttributePtr getAttribute(int32_t tag) const { return m_part->attributes.getAttribute(tag); }

private:
    using ChildIndex = std::map<int32_t, std::vector<MoPartPtr>>;  // by parent id, in file order
    static void attachChildren(const MoNodePtr& node, const ChildIndex& children,
                               std::vector<const MoPart*>& ancestors, size_t& nodes);

    std::shared_ptr<const MoPart> m_part;
    std::weak_ptr<MoNode> m_parent;
    std::vector<MoNodePtr> m_children;
};

struct MoImage {
    MoImage(int32_t i, std::string p, MoSize s, int32_t b) : id(i), path(std::move(p)), size(s), bpp(b) {}

    int32_t getId() const { return id; }
    const std::string& getPath() const { return path; }
    const MoSize& getSize() const { return size; }
    bool hasSize() const { return size.width != 0 && size.height != 0; }

    int32_t id;
    std::string path;
    MoSize size;
    int32_t bpp;
};

using MoImagePtr = std::shared_ptr<const MoImage>;

class MoImageList {
public:
    MoImageList() = default;
    explicit MoImageList(std::vector<MoImagePtr> images) : m_images(std::move(images)) {}
    const std::vector<MoImagePtr>& getImages() const { return m_images; }
    bool empty() const { return m_images.empty(); }
    size_t size() const { return m_images.size(); }

private:
    std::vector<MoImagePtr> m_images;
};

using MoImageListPtr = std::shared_ptr<const MoImageList>;

class MoMotion {
public:
    struct Param {
        int32_t endFrame = 0;
        int32_t baseTickTime = 0;
        int32_t canvasWidth = 0;
        int32_t canvasHeight = 0;
        int32_t marginWidth = 0;
        int32_t marginHeight = 0;
    };

    MoMotion(MoNodePtr root, const Param& param, MoImageListPtr imageList)
        : m_root(std::move(root)), m_param(param), m_imageList(std::move(imageList)) {}

    const MoNodePtr& getRootNode() const { return m_root; }
    const MoImageListPtr& getImageList() const { return m_imageList; }
    bool hasImageList() const { return m_imageList && !m_imageList->empty(); }
    const Param& getParam() const { return m_param; }
    int32_t getEndFrame() const { return m_param.endFrame; }
    int32_t getBaseTickTime() const { return m_param.baseTickTime; }
    int32_t getCanvasWidth() const { return m_param.canvasWidth; }
    int32_t getCanvasHeight() const { return m_param.canvasHeight; }
    int32_t getMarginWidth() const { return m_param.marginWidth; }
    int32_t getMarginHeight() const { return m_param.marginHeight; }
    int32_t getTotalFrame() const { return m_param.endFrame + 1; }

private:
    MoNodePtr m_root;
    Param m_param;
    MoImageListPtr m_imageList;
};

using MoMotionPtr = std::shared_ptr<MoMotion>;
using MoMotionConstPtr = std::shared_ptr<const MoMotion>;

namespace utilities {
// The subtree in pre-order; empty for an empty node.
std::vector<MoNodePtr> listTreeNodes(const MoNodeConstPtr& node);
} // namespace utilities

} // namespace mo
