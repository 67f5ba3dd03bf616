#pragma once
// The transform gizmo of the layout canvas: a 256 x 256 pixel picture of
// seven layers (centre box, x and y move arrows, x, y and uniform scale
// handles, rotation ring) centred on the current part, drawn at a fixed size
// whatever the zoom; and the test of which handle lies under the pointer and
// which canvas operation a drag on it starts. It moves nothing itself.

#include "app/geometry/MoVector.h"

#include <array>
#include <cstdint>
#include <vector>

class MoLayoutCore;

// One clickable rectangle of the picture (origin top-left, y down).
struct LayoutGizmoHandle {
    std::uint32_t modeMask = 0;   // edit modes in which it is active
    std::int32_t handleId = 0;
    std::int32_t kind = 0;        // layer 0..6, also the texture index
    std::int32_t operation = 0;   // canvas operation of a drag on it
    MoVector2 position;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class LayoutGizmo {
public:
    static constexpr int kTextureCount = 8;
    static constexpr int kLayerCount = 7;
    static const char16_t* const texture_names[kTextureCount];
    static const LayoutGizmoHandle handle_table[12];

    virtual ~LayoutGizmo() = default;

    // Loads the eight textures; on the render thread with the canvas's
    // context current.
    void Initialize();
    // Deletes the textures; harmless when none were loaded.
    void destroy();
    void ClearHitmark();
    // Mode 4 hides the move arrows; the handles of the mode become active.
    void changeEditMode(int mode);
    // The owner's edit mode is 2 or 4.
    bool isHitTestEnabled() const;
    // The owner's last pointer position against the active handles, then the
    // ring; the hit's operation is left in hitOperation.
    bool isHitFunction(const MoVector2& point, std::int32_t& handleId, std::int32_t& kind);
    // The arguments are not used: the tested point is the owner's last
    // pointer position. Asks for a redraw when the highlight changes.
    bool HitCheck(std::int32_t x, std::int32_t y, bool setupMode);
    void draw(MoLayoutCore* core);

    std::array<std::uint32_t, kTextureCount> textures{};
    bool texturesLoaded = false;
    std::vector<LayoutGizmoHandle> handles;
    std::vector<std::int32_t> hitmarks;
    bool hit = false;
    std::int32_t hitHandleId = -1;
    std::int32_t hitKind = -1;
    std::int32_t hitOperation = 0;
    MoLayoutCore* owner = nullptr;   // not owned
};
