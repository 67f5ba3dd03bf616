/*
 * Keeps a tree of widgets as linked nodes, lays it out, draws it and passes it the mouse. A layout
 * pass turns anchors and margins into absolute positions and refills the flat item list that the
 * mouse handlers walk, so SetSize or Relayout has to run after the tree changes. Drawing walks the
 * tree itself and reads the same positions. Images share one texture entry per bitmap: AddTexture
 * makes it, CreateTextures uploads it with a context current, and a quad leaves its image out
 * until then.
 */
#include "app/gl/MoGLWidgets.h"

#include "app/gl/MoGLViewManager.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Bitmap.h"

#include <GL/glew.h>

namespace MoGLWidgets {

namespace {

void quad(float x, float y, float w, float h) {
    glVertex2f(x, y);
    glVertex2f(x, y + h);
    glVertex2f(x + w, y + h);
    glVertex2f(x + w, y);
}

}  // namespace

Node::~Node() {
    if (parent) {
        unlinkFrom(parent, this);
        parent = nullptr;
    }
    if (ownsChildren && firstChild) {
        Node* child = firstChild;
        // Cleared first, so that a child's own destructor, which searches from its parent, no
        // longer finds itself here.
        firstChild = nullptr;
        deleteChain(child);
    }
    // For a node with a parent this repeats what unlinkFrom did; a top-level node has no parent,
    // and here the gap between its siblings is closed.
    if (next) next->prev = prev;
    if (prev) prev->next = next;
}

Node* Node::AddChild(Node* child) {
    child->parent = this;
    if (!firstChild)
        firstChild = child;
    else
        firstChild->AddSibling(child);
    return child;
}

// Walks to the end of the chain, so appending costs more as the chain grows.
Node* Node::AddSibling(Node* sibling) {
    Node* last = this;
    while (last->next)
        last = last->next;
    last->next = sibling;
    sibling->prev = last;
    sibling->parent = parent;
    return sibling;
}

void Node::unlinkFrom(Node* start, Node* target) {
    for (Node* node = start; node; node = node->next) {
        if (node->next == target) {
            node->next = target->next;
            if (node->next) node->next->prev = node;
        }
        if (node->firstChild == target) {
            node->firstChild = target->next;
            // The new head of the child chain must lose its prev, which still points at the
            // target.
            if (Node* first = node->firstChild) {
                first->prev = nullptr;
                first->parent = node;
            }
        }
        unlinkFrom(node->firstChild, target);
    }
}

// Links are cut before anything is deleted, so no destructor runs down the chain a second time.
// Children go first, then the following siblings, then the node; each sibling adds a level of
// recursion.
void Node::deleteChain(Node* node) {
    if (!node || !node->deletable) return;
    Node* child = node->firstChild;
    Node* sibling = node->next;
    node->firstChild = nullptr;
    node->next = nullptr;
    // What is left alone no longer hangs from the node.
    if (child) child->parent = nullptr;
    if (sibling) sibling->prev = nullptr;
    deleteChain(child);
    deleteChain(sibling);
    delete node;
}

// With x = 10 and a width of 20, pointer columns 11 to 29 are inside.
bool Node::contains(std::int32_t x, std::int32_t y) const {
    const float fx = float(x), fy = float(y);
    return visible && layoutPosition.x < fx && fx < layoutPosition.x + size.x && layoutPosition.y < fy &&
           fy < layoutPosition.y + size.y;
}

void Frame::Draw() {
    const MoVector2 s = layoutSize();
    const float x = layoutPosition.x, y = layoutPosition.y;
    // Panel::Draw has texturing on; texture 0 leaves fill and outline in plain colour.
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_BLEND);
    glColor4f(fillColor.r, fillColor.g, fillColor.b, fillColor.a);
    glBegin(GL_QUADS);
    quad(x, y, s.x, s.y);
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(static_cast<float>(outlineWidth));
    glColor4f(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a);
    glBegin(GL_LINES);
    glVertex2f(x, y);
    glVertex2f(x + s.x, y);
    glVertex2f(x + s.x, y);
    glVertex2f(x + s.x, y + s.y);
    glVertex2f(x + s.x, y + s.y);
    glVertex2f(x, y + s.y);
    glVertex2f(x, y + s.y);
    glVertex2f(x, y);
    glEnd();
    glDisable(GL_BLEND);
}

// Cuts the text at 255 characters to leave room for the terminator; null gives an empty text.
void Label::SetText(const char32_t* value) {
    std::size_t i = 0;
    for (; value && value[i] && i < 255; ++i)
        text[i] = value[i];
    text[i] = 0;
}

void Label::Draw() {
    renderer.flipY = false;   // the panel's projection already points y down
    renderer.DrawText(layoutPosition, text, &textColor);
}

void TexturedQuad::draw(const MoVector2& p, const MoVector2& s) {
    // The background, then the image over it, on one rectangle.
    const auto quad = [&](const auto& colour) {
        glEnable(GL_BLEND);
        glColor4f(colour.r, colour.g, colour.b, colour.a);
        glBegin(GL_QUADS);
        glTexCoord2f(uMin, vMin);
        glVertex2f(p.x, p.y);
        glTexCoord2f(uMin, vMax);
        glVertex2f(p.x, p.y + s.y);
        glTexCoord2f(uMax, vMax);
        glVertex2f(p.x + s.x, p.y + s.y);
        glTexCoord2f(uMax, vMin);
        glVertex2f(p.x + s.x, p.y);
        glEnd();
        glDisable(GL_BLEND);
    };
    // Without a texture the coordinates left from an earlier draw do not affect the background.
    glBindTexture(GL_TEXTURE_2D, 0);
    // A clear background leaves every pixel as it was under the panel's
    // blending: only its draw call, a cost of its own in a software
    // driver, is saved.
    const MoRgba<float>& b = backgroundColor;
    if (b.r != 0 || b.g != 0 || b.b != 0 || b.a != 0)
        quad(backgroundColor);
    // Covers an entry not uploaded yet and one made for a null bitmap, whose size is 0; the
    // divisions below need a size above zero.
    if (!image || !image->created || image->width == 0 || image->height == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, image->texture);
    const float w = float(image->width), h = float(image->height);
    // The source rectangle is in image pixels: sourceX 32 and sourceWidth 32 in an image 128 wide
    // give u from 0.25 to 0.5.
    uMin = float(sourceX) / w;
    vMin = float(sourceY) / h;
    uMax = float(sourceX + sourceWidth) / w;
    vMax = float(sourceY + sourceHeight) / h;
    quad(imageColor);
}

void Button::Draw() {
    const MoVector2 s = layoutSize();
    if (hover == 0) {
        normalImage.draw(layoutPosition, s);
        if (checkable && checked == 1) highlightImage.draw(layoutPosition, s);
    } else {
        highlightImage.draw(layoutPosition, s);
    }
}

bool Button::MouseDown(std::int32_t x, std::int32_t y) {
    const bool inside = contains(x, y);
    if (checkable && inside) checked = checked == 1 ? 0 : 1;
    return inside;
}

bool Button::MouseMove(std::int32_t x, std::int32_t y) {
    const bool inside = contains(x, y);
    // Written on a miss too, which is how the highlight goes out when the pointer leaves.
    hover = inside ? 1 : 0;
    return inside;
}

Panel::Panel() : root(new Node) {}

Panel::~Panel() {
    DeleteTexture();
    items.clear();
    Node::deleteChain(root);
}

void Panel::SetRoot(Node* node) {
    // The items point into the old tree, so they go before it does. The list stays empty, and the
    // mouse reaches nothing, until the next layout.
    items.clear();
    Node::deleteChain(root);
    root = node;
}

// Anchors measure against the panel; Layout adds the parent's position afterwards. In an 800 by
// 600 panel, a 100 by 20 node with anchor 8 lands at (699, 580) before its margin. An unknown
// anchor keeps the node's own position.
MoVector2 Panel::Anchored(const Node& node) const {
    const MoVector2 s = node.layoutSize();
    MoVector2 p = node.position;
    switch (node.anchor) {
    case 1: p = MoVector2(node.position.x, 0); break;
    case 3: p = MoVector2(node.position.x, height - s.y); break;
    case 8: p = MoVector2(width - s.x - 1, height - s.y); break;
    default: break;
    }
    p += node.margin;
    return p;
}

// The node's position is stored before its children are visited because they add to it. Children
// enter the list ahead of their parent, so they hear of the mouse first.
void Panel::Layout(Node* node) {
    MoVector2 p = Anchored(*node);
    if (node->parent)
        p += node->parent->layoutPosition;
    node->layoutPosition = p;
    if (node->firstChild)
        Layout(node->firstChild);
    items.push_back(node);
    if (node->next)
        Layout(node->next);
}

void Panel::SetSize(std::int32_t w, std::int32_t h) {
    width = float(w);
    height = float(h);
    items.clear();
    if (root)
        Layout(root);
}

// Uses the size from the last SetSize, and unlike SetSize ends with Update.
void Panel::Relayout() {
    items.clear();
    if (root)
        Layout(root);
    Update();
}

// A node is drawn before its children and before later siblings, so those paint over it.
void Panel::DrawTree(Node* node) {
    if (!node)
        return;
    node->Draw();
    DrawTree(node->firstChild);
    for (Node* s = node->next; s; s = s->next) {
        s->Draw();
        DrawTree(s->firstChild);
    }
}

void Panel::Draw() {
    const float w = gGLViewManager ? float(gGLViewManager->getViewWidth()) : width;
    const float h = gGLViewManager ? float(gGLViewManager->getViewHeight()) : height;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom is h and top is 0, so y grows downwards from the top edge in pixels of the view.
    glOrtho(0, w, h, 0, -100, 100);
    glTranslatef(0, 0, 0);
    // The zero scale flattens every depth to 0, well inside the near and far range.
    glScalef(1, 1, 0);
    glTranslatef(0, 0, -1);   // looking from (0, 0, 1) at the origin, up (0, 1, 0)
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    DrawTree(root);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Every item is asked, even after one has taken the press, so overlapping nodes can each be
// notified. The list must not change during the walk: Notify cannot lay out or replace the tree
// from here.
bool Panel::MouseDown(std::int32_t x, std::int32_t y) {
    bool taken = false;
    for (Node* node : items) {
        if (node->MouseDown(x, y)) {
            Notify(node, MouseDownEvent);
            taken = true;
        }
    }
    return taken;
}

// The walk does not stop at a hit, since buttons further on still have to clear their hover.
void Panel::MouseMove(std::int32_t x, std::int32_t y) {
    for (Node* node : items)
        if (node->MouseMove(x, y))
            Notify(node, MouseMoveEvent);
}

void Panel::MouseUp(std::int32_t x, std::int32_t y) {
    for (Node* node : items)
        if (node->MouseUp(x, y))
            Notify(node, MouseUpEvent);
}

TextureEntry* Panel::AddTexture(TBitmap* bitmap) {
    // The reference is to the map's own slot, null on first use, so filling it registers the
    // entry. The panel owns it, and the pointer holds until DeleteTexture.
    TextureEntry*& entry = textures[bitmap];
    if (!entry) {
        entry = new TextureEntry;
        entry->bitmap = bitmap;
        entry->width = bitmap ? bitmap->Width() : 0;
        entry->height = bitmap ? bitmap->Height() : 0;
    }
    return entry;
}

void Panel::CreateTextures() {
    for (auto& [bitmap, entry] : textures) {
        // An upload that fails leaves created false and is tried again on the next call.
        if (!entry->created && TBitmapToGlTex(entry->bitmap, &entry->texture))
            entry->created = true;
    }
    Draw();
}

// Entries are freed with or without a context, but GL names only with one. Pointers from
// AddTexture end here, so images have to be added again afterwards.
void Panel::DeleteTexture() {
    const bool current = MoGLPlatform::IsContextCurrent();
    for (auto& [bitmap, entry] : textures) {
        if (entry->created && current) {
            GLuint name = entry->texture;
            glDeleteTextures(1, &name);
        }
        delete entry;
    }
    textures.clear();
}

}  // namespace MoGLWidgets
