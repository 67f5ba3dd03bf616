#pragma once
// Shapes of parts on the layout canvas and the test of what lies under a
// point: the outlines of bones and of parts without area, the local corners
// of any part state, the point-in-part test with the distance that ranks
// overlapping hits, and small queries of the project and the GL view.
// Local corner sets are four (x, y, z) points in strip order (top-left,
// top-right, bottom-left, bottom-right); outlines are four points in outline
// order (corners 0, 1, 3, 2). Layout coordinates have y up.

#include "app/geometry/MoVector.h"

class MoAnimeDecoder;
class MoGLViewManager;
class MoPart;
class MoPartState;
class MoTransformMatrix;

// Four local corners in strip order; a value, so that no caller shares a
// buffer with another.
struct LayoutCorners {
    float v[4][3] = {};
};

namespace LayoutCore {

// Half the side of the square that stands for a part without area.
inline constexpr float unnormal_parts_dsize = 32.0f;
// (-32, 32), (32, 32), (-32, -32), (32, -32).
extern const LayoutCorners unnormal_parts_vertices;

// The bone diamond along +x for a length: tip, side point at +30 degrees,
// side point at -30 degrees, origin.
LayoutCorners makeBoneShape(float length);
// The diamond and the display box (x -0.1 L .. 1.1 L, y +-0.15 L) of the
// part's bone length.
LayoutCorners GetBoneVertex(const MoPart* part);
LayoutCorners GetBoneUIVertex(const MoPart* part);
// The +-32 square transformed by the matrix, in outline order.
void makeUnNormalPartVertices(const float matrix[16], MoVector2 out[4]);
// The diamond of the state's part through the state's world matrix, walked
// as origin, first side point, tip, second side point.
void makeBonePartVertices(const MoPartState* state, MoVector2 out[4]);
// The local corners by part type: the quad of image, instance and mask
// parts, the mesh's layout corners, a bone's display box, else the square.
LayoutCorners getPartVertices(const MoPartState* state);
// Whether the point lies in the outline (a bone: its diamond), or within 8
// of the centre of a root part; distance gets the ranking distance, the
// distance to the outline's box centre (a hundredth for a bone).
bool IsInPart(const MoVector2& point, const MoVector2 outline[4], const MoPart* part, float& distance);
// A point of the 256 x 256 gizmo picture relative to its centre, y up.
MoVector2 gizmoImageToCenter(int x, int y);
// -1 when the product of the x and y scales of the part and its ancestors
// is negative, else +1; 0 without a decoder.
float getScaleSign(const MoPart* part);
// The world matrix of the part's parent state, identity without one.
void getParentWorldMatrix(const MoPart* part, MoTransformMatrix& out);
// Whether the part lies anywhere below the ancestor (not the ancestor itself).
bool isDescendantOf(const MoPart* ancestor, const MoPart* part);
// The root part of the model of the animation the player shows, or null.
MoPart* getRootPart();
// The player's decoder and a part's state in it; null without.
MoAnimeDecoder* currentDecoder();
MoPartState* getPartState(const MoPart* part);
// The x and y of the state's world position.
MoVector2 worldXY(const MoPartState* state);
// The GL view manager while the main form is visible, else null.
MoGLViewManager* getOpenGLInstance();
bool isMoOpenGLInitialized();
// Width and height of the layout view (slot 0) in pixels.
MoVector2 getLayoutOpenGLScreenSize();
// The factor of handle sizes and hit radii.
inline float guiDrawScaling_() { return 1.0f; }
// A drag vector masked and signed by the handle it moves: corners 0 to 3
// (top-left, top-right, bottom-right, bottom-left), edges 4 to 7 (top,
// right, bottom, left).
MoVector2 maskHandleDelta(const MoVector2& v, int handle);
// The open project's strict version-4 setting; false without a project.
bool isV4Project();
bool isProjectNull();

} // namespace LayoutCore
