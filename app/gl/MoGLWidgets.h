#pragma once
// A small widget kit drawn with OpenGL over the layout canvas: a panel that
// holds a tree of widgets, lays them out by anchors, draws them, hands them
// the mouse and keeps the GL textures of their images.

#include "app/gl/MoGLFont.h"
#include "app/model/MoRgba.h"
#include "app/serialization/MoVector.h"

#include <cstdint>
#include <list>
#include <map>

class TBitmap;

namespace MoGLWidgets {

enum Event : std::int32_t { MouseDownEvent = 0, MouseUpEvent = 1, MouseMoveEvent = 2 };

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
};

class Node : public Widget {
public:
    ~Node() override;
    // Appends a child (owned) after the last one.
    Node* AddChild(Node* child);
    // Appends a sibling (owned by the parent, or by the first node at the top).
    Node* AddSibling(Node* sibling);
    // Size as the layout sees it: none while invisible.
    MoVector2 layoutSize() const { return visible ? size : MoVector2(0, 0); }

    std::int32_t anchor = 0;
    bool visible = true;
    Node* next = nullptr;
    Node* firstChild = nullptr;
    Node* parent = nullptr;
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

class Panel {
public:
    Panel() = default;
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
    void SetRoot(Node* node);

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
