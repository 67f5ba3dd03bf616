#pragma once
// The layout canvas as the GL view manager's main view: the three
// callbacks the main form hands to MoGLViewManager::Init.

#include <cstdint>

// The view's new size: viewport, the player's screen size, and one redraw
// of the canvas and of the preview window. User-interface thread, the
// view's context current.
void onLayoutViewResize(std::int32_t width, std::int32_t height);
// Whether the render thread must draw the canvas in this cycle. Takes the
// GL lock, so the state it reads is not changing meanwhile.
bool layoutViewNeedsRedraw();
// One canvas frame, or a black one without OpenGL 1.4, a player or a
// project; nothing is drawn while gGLDisplayEnabled is clear. Inside the
// view manager's render pass.
void drawLayoutView();
