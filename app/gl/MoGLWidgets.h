#pragma once
// A small widget kit drawn with OpenGL over the layout canvas: a panel that
// holds a tree of widgets, lays them out by anchors, draws them, hands them
// the mouse and keeps the GL textures of their images.

#include "app/geometry/MoVector.h"
#include "app/gl/MoGLFont.h"
#include "app/model/MoRgba.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <list>
#include <map>

class TBitmap;

namespace MoGLWidgets {

enum Event : std::int32_t { MouseDownEvent = 0, MouseUpEvent = 1, MouseMoveEvent = 2 };

// Where the layout puts a node (its anchor); any other value is Free.
enum Alignment : std::int32_t { Free = 0, Top = 1, Bottom = 3, BottomRight = 8 };

class Item {
public:
    virtual ~Item() = default;
    virtual void Draw() {}
    virtual void Exec() {}
    virtual bool MouseDown(std::int32_t, std::int32_t) { return false; }
    virtual bool MouseMove(std::int32_t, std::int32_t) { return false; }
    virtual bool MouseUp(std::int32_t, std::int32_t) { return false; }
};

class Widget : public Item {
public:
    virtual void setPosition(std::int32_t x, std::int32_t y) { position = MoVector2(float(x), float(y)); }
    virtual void setMargin(std::int32_t x, std::int32_t y) { margin = MoVector2(float(x), float(y)); }
    virtual void setSize(std::int32_t w, std::int32_t h) { size = MoVector2(float(w), float(h)); }
    virtual void setEnabled(bool on) { enabled = on; }
    virtual void setPressed(bool on) { pressed = on; }

    MoVector2 position;
    MoVector2 margin;
    MoVector2 size;
    MoVector2 layoutPosition;   // computed by the panel
    bool enabled = true;
    bool pressed = false;
    // What the panel's owner switches on in Notify; -1 for no action.
    std::int32_t commandId = 0;
    UnicodeString name;
};

class Node : public Widget {
public:
    Node() = default;
    // Leaves the tree: unlinked from its parent and siblings; its children
    // go with it while it owns them.
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Appends a child (owned) after the last one.
    Node* AddChild(Node* child);
    // Appends a sibling after the last one of this node's chain.
    Node* AddSibling(Node* sibling);
    // Removes every link to target met in start, its sibling chain and the
    // child chains below them.
    static void unlinkFrom(Node* start, Node* target);
    // Destroys a deletable node with its children and following siblings;
    // a node that is not deletable stays, with all that hangs from it.
    static void deleteChain(Node* node);
    // Size as the layout sees it: none while invisible.
    MoVector2 layoutSize() const { return visible ? size : MoVector2(0, 0); }
    // Strictly inside the laid-out rectangle: a point on an edge is outside;
    // an invisible node contains nothing.
    bool contains(std::int32_t x, std::int32_t y) const;

    std::int32_t anchor = Free;
    bool visible = true;
    Node* prev = nullptr;
    Node* next = nullptr;
    Node* firstChild = nullptr;
    Node* parent = nullptr;
    bool ownsChildren = true;
    bool deletable = true;
};

struct TextureEntry {
    bool created = false;
    std::uint32_t texture = 0;
    TBitmap* bitmap = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class Frame : public Node {
public:
    void Draw() override;
    // A visible frame claims every press on its area, its children's too.
    bool MouseDown(std::int32_t x, std::int32_t y) override { return contains(x, y); }
    MoRgba<float> fillColor{0, 0, 0, 0.5f};
    MoRgba<float> outlineColor{1, 1, 1, 1};
    std::int32_t outlineWidth = 1;
};

class Label : public Node {
public:
    void Draw() override;
    void SetText(const char32_t* text);
    MoGLTextRenderer renderer;
    char32_t text[256] = {};
    MoRgba<float> textColor{1, 1, 1, 1};
};

// Not a node: its owner draws it.
class TexturedQuad {
public:
    void draw(const MoVector2& position, const MoVector2& size);
    std::int32_t sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    float uMin = 0, vMin = 0, uMax = 0, vMax = 0;
    TextureEntry* image = nullptr;
    MoRgba<float> imageColor{1, 1, 1, 1};
    MoRgba<float> backgroundColor{0, 0, 0, 0};
};

// An image button: the normal picture, or the highlight under the
// pointer; a checkable one shows the highlight over the normal picture
// while checked, and a press inside flips its check.
class Button : public Node {
public:
    void Draw() override;
    bool MouseDown(std::int32_t x, std::int32_t y) override;
    bool MouseMove(std::int32_t x, std::int32_t y) override;
    virtual void Check(bool on) { checked = on ? 1 : 0; }

    TexturedQuad normalImage;
    TexturedQuad highlightImage;
    bool checkable = false;
    std::int32_t hover = 0;
    std::int32_t checked = 0;
};

// Owns a tree of widgets under a plain root node (which draws nothing and
// claims nothing) and the GL textures of their images.
class Panel {
public:
    Panel();
    virtual ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    virtual void DrawTree(Node* node);
    virtual void Draw();
    virtual bool MouseDown(std::int32_t x, std::int32_t y);
    virtual void MouseMove(std::int32_t x, std::int32_t y);
    virtual void MouseUp(std::int32_t x, std::int32_t y);
    virtual void SetSize(std::int32_t width, std::int32_t height);
    virtual void Notify(Node*, Event) {}
    virtual void Update() {}

    void Relayout();
    void CreateTextures();
    void DeleteTexture();
    // The entry of a bitmap's texture, made on first use (created later).
    TextureEntry* AddTexture(TBitmap* bitmap);
    // Replaces the tree (the old one is destroyed); the node's siblings are
    // top-level nodes beside it.
    void SetRoot(Node* node);
    Node* Root() const { return root; }

    const std::list<Node*>& Items() const { return items; }

protected:
    void Layout(Node* node);
    MoVector2 Anchored(const Node& node) const;

    Node* root = nullptr;
    std::list<Node*> items;
    std::map<TBitmap*, TextureEntry*> textures;
    float width = 0;
    float height = 0;
};

}  // namespace MoGLWidgets
