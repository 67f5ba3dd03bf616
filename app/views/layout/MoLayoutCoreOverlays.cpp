// The overlay passes drawn over the animation: outline mode, move path,
// canvas band, grid, camera frame, hit bounds, mesh vertices, bones, focus
// frames, group handle, part names, weight brush, ruler, area selection and
// IK links. Layout units under the canvas projection; lengths that keep
// their size on screen are divided by the zoom.

#include "app/views/layout/MoLayoutCore.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoLog.h"
#include "app/gl/MoGLDraw.h"
#include "app/gl/MoGLLineHelpers.h"
#include "app/model/MoAnime.h"
#include "app/model/MoCell.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/playback/AnimeStatePathPreview.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoMeshAnimator.h"
#include "app/playback/MoPartIkSolver.h"
#include "app/playback/MoPartState.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/views/layout/LayoutCore.h"

#include <GL/glew.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

const MoRgba<float> kWhite(1, 1, 1, 1);
const MoRgba<float> kBlack(0, 0, 0, 1);

MoRgba<float> labelColor(const MoPart* part) {
    return part->hasColorLabel() ? MoLayoutCore::colorFromARGB(part->colorLabel) : kWhite;
}

// The grid step of the shown animation, else the option; a step below 1
// read from a document or the preferences counts as 1.
int gridStep() {
    const MoAnime* anime = MoAnimePlayer::instance()->anime();
    const int step = anime ? anime->settings.gridSize : gOptions ? gOptions->layoutViewSettings.gridSize : 32;
    return std::max(step, 1);
}

// The next multiple of step beyond v, away from zero.
int SnapOutToStep(int v, int step) { return MoGL_stepOutward(v, step); }

void collectBones(MoPart* part, std::vector<MoPart*>& out) {
    for (MoTreeNode* node = part->firstChild; node; node = node->next) {
        auto* child = static_cast<MoPart*>(node);
        if (child->type == MoPartType::armature) out.push_back(child);
        if (child->type != MoPartType::joint) collectBones(child, out);
    }
}

void boneShape(const MoPartState* state, MoRgba<float> c, float a, bool marked) {
    MoVector3 q3[4];
    const LayoutCorners local = LayoutCore::GetBoneVertex(state->part);
    for (int i = 0; i < 4; ++i)
        state->worldMatrix.transformPoint(MoVector3(local.v[i][0], local.v[i][1], local.v[i][2]), q3[i]);
    const MoVector2 q[4] = {{q3[0].x, q3[0].y}, {q3[1].x, q3[1].y}, {q3[2].x, q3[2].y}, {q3[3].x, q3[3].y}};
    DrawTriangle(q[0], q[1], q[2], diffuseColor(MoRgba<float>(c.r, c.g, c.b, 0.8f), a), 1);
    DrawTriangle(q[0], q[2], q[3], diffuseColor(MoRgba<float>(c.r, c.g, c.b, 0.8f), a), 1);
    const MoRgba<float> h = diffuseColor(MoRgba<float>(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1), a);
    const int edges[4][2] = {{3, 0}, {2, 1}, {3, 2}, {1, 0}};
    if (marked)
        for (const auto& e : edges) DrawSmoothLine(q[e[0]].x, q[e[0]].y, q[e[1]].x, q[e[1]].y, h, 2);
    else
        c.a *= 0.6f;
    for (const auto& e : edges) DrawSmoothLine(q[e[0]].x, q[e[0]].y, q[e[1]].x, q[e[1]].y, c, 1);
    if (const MoPartState* parent = state->parentState) {
        MoVector2 to = LayoutCore::worldXY(parent);
        if (parent->part && parent->part->type == MoPartType::armature) {
            const LayoutCorners pl = LayoutCore::GetBoneVertex(parent->part);
            MoVector3 tip;
            parent->worldMatrix.transformPoint(MoVector3(pl.v[0][0], pl.v[0][1], pl.v[0][2]), tip);
            to = MoVector2(tip.x, tip.y);
        }
        const MoVector2 from = LayoutCore::worldXY(state);
        DrawSmoothLine(from.x, from.y, to.x, to.y, h, 3);
        DrawSmoothLine(from.x, from.y, to.x, to.y, c, 1);
    }
    // The weight overlay ("weightOverlay") needs a bone influence radius,
    // which the model does not keep yet: it is not drawn.
}

} // namespace

MoRgba<float> diffuseColor(const MoRgba<float>& c, float k) { return MoRgba<float>(c.r, c.g, c.b, c.a * k); }

void MoLayoutCore::drawOutlineMode() {
    MoAnimePlayer* player = MoAnimePlayer::instance();
    player->drawBackground();
    if (!player->decoder) return;
    for (const MoPart* part : partsSelecter.selectedParts)
        if (MoPartState* state = player->decoder->getPartState(part)) state->draw(1.0f, false, false);
}

void MoLayoutCore::drawMovePathLine() {
    movePathPreview->SetLayoutZoom(1.0f / camera.getZoonScale());
    movePathPreview->draw(1.0f, false, true);
}

void MoLayoutCore::drawCanvasFrame() {
    MoAnimePlayer* player = MoAnimePlayer::instance();
    const MoAnime* shown = player->anime();
    if (!shown) return;
    const int w = shown->settings.canvasSize.x, h = shown->settings.canvasSize.y;
    const MoVector2 pivot = shown->settings.pivot;
    const MoVector2 extent = camera.getScreenSizeAtZoom();
    const int sw = static_cast<int>(extent.x), sh = static_cast<int>(extent.y);
    const int cx = static_cast<int>(camera.position.x), cy = static_cast<int>(camera.position.y);
    const float left = float((-w) / 2) - float(w) * pivot.x;
    const float top = float(h / 2) - float(h) * pivot.y;
    const int x0 = cx - sw, x1 = cx + sw, yT = cy + sh, yB = cy - sh;
    const MoProject* project = gController.getProject();
    const bool opaque = player->playing && project && project->settings_.opacifyOutsideCanvasFrame;
    const MoRgba<float> band(0, 0, 0, opaque ? 1.0f : 0.7f);
    const auto i = [](float v) { return static_cast<int>(v); };
    DrawTexturedRects({{x0, yT, 2 * sw, i(float(yT) - top)},
                       {x0, i(top - float(h)), 2 * sw, i(top - float(yB))},
                       {x0, i(top), i(left - float(x0)), h},
                       {i(float(w) + left), i(top), i(float(x1) - left), h}},
                      band);
}

void MoLayoutCore::drawGrid() {
    const int step = gridStep();
    const float zoom = camera.getZoonScale();
    if (float(step) * zoom < 8.0f) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const MoVector2 extent = camera.getScreenSizeAtZoom();
    const int sw = static_cast<int>(extent.x), sh = static_cast<int>(extent.y);
    const int cx = static_cast<int>(camera.position.x), cy = static_cast<int>(camera.position.y);
    const int l = SnapOutToStep(cx - sw - step, step), r = SnapOutToStep(cx + sw + step, step);
    const int t = SnapOutToStep(cy + sh + step, step), b = SnapOutToStep(cy - sh - step, step);
    const MoRgba<float> grid = getLayoutColor("Grid");
    for (int x = l; x < r; x += step) gridLines.add(x, t, x, b, grid);
    for (int y = b; y < t; y += step) gridLines.add(l, y, r, y, grid);
    const MoRgba<float> zero = getLayoutColor("ZeroLine");
    gridLines.add(0, t, 0, b, zero);
    gridLines.add(l, 0, r, 0, zero);
    const MoAnime* shown = MoAnimePlayer::instance()->anime();
    const MoPart* root = shown && shown->model ? shown->model->getRootPart() : nullptr;
    const MoPartState* state = LayoutCore::getPartState(root);
    const MoVector2 p = state ? LayoutCore::worldXY(state) : MoVector2();
    const MoRgba<float> colour = state ? getLayoutColor("Root") : MoRgba<float>();
    if (state) {
        gridLines.add(static_cast<int>(p.x), t, static_cast<int>(p.x), b, colour);
        gridLines.add(l, static_cast<int>(p.y), r, static_cast<int>(p.y), colour);
    }
    gridLines.draw();
    if (state) {
        DrawLine(p.x - 8, p.y + 8, p.x + 8, p.y - 8, colour, 1);
        DrawLine(p.x + 8, p.y + 8, p.x - 8, p.y - 8, colour, 1);
        DrawRectLine(p.x - 8, p.y + 8, 16, 16, colour, 1);
    }
    glDisable(GL_BLEND);
}

void MoLayoutCore::DrawCameraArea() {
    MoAnimePlayer* player = MoAnimePlayer::instance();
    const MoAnime* shown = player->anime();
    MoAnimeDecoder* decoder = player->decoder;
    if (!shown || !decoder || !decoder->IsCameraEnable()) return;
    const int w = shown->settings.canvasSize.x, h = shown->settings.canvasSize.y;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    float matrix[16];
    decoder->GetCameraMatrix(matrix);
    glLoadMatrixf(matrix);
    DrawRectLine(float((-w) / 2), float(h / 2), float(w), float(h), MoRgba<float>(1, 0.5f, 0.5f, 1), 1);
    glPopMatrix();
    glDisable(GL_BLEND);
}

void MoLayoutCore::drawHitBound() {
    for (const LayoutPartEntry& entry : partsSelecter.partEntries) {
        if (entry.part->boundsType == MoBoundsType::none) continue;   // nothing to draw
        if (MoPartState* state = LayoutCore::getPartState(entry.part)) drawPartHitBound(state);
    }
}

void MoLayoutCore::drawMeshVertices() {
    const MoPartState* state = getCurrentPartState();
    if (!state || state->hide) return;
    const MoCell* cell = state->cell.getCell();
    MoMeshPart* mesh = state->meshPart.get();
    if (!cell || !cell->ismesh || !mesh) return;
    const float z = camera.getZoonScale();
    const std::vector<int>& selected = partsSelecter.selectedVertices;
    const MoRgba<float> grey(0.5f, 0.5f, 0.5f, 1), magenta(1, 0, 1, 1), green(0.2f, 1, 0.2f, 1);
    if (isAnimeModeNow()) {
        const float size = isDeformEditMode() ? 4.0f / std::max(z, 1.0f) : 0.0f;
        mesh->draw_deform_world_vertices(size);
        if (isDeformEditMode() && mesh == deformMesh) {
            if (hitVertexIndex != -1) {
                mesh->draw_world_vertices_once(hitVertexIndex, grey, size);
                mesh->draw_world_vertices_once(hitVertexIndex, magenta, size * 0.5f);
            }
            for (int index : selected) mesh->draw_world_vertices_once(index, green, size);
        }
        return;
    }
    if (!isManualWeightMode()) {
        mesh->draw_world_vertices(3.0f, std::min(4.0f / z, 1.0f));
        return;
    }
    const MoManualWeightWindow* weights = MoGetManualWeightWindow();
    const float s = std::min(4.0f / z, 1.0f);
    const float c = weights ? float(weights->GetWeightCircleSize()) : 0.0f;
    if (weights && weights->IsViewFilter())
        mesh->draw_world_vertices(c, s, &selected, weights->GetCurrentBoneIndex());
    else
        mesh->draw_world_vertices(c, s, &selected);
    if (mesh != deformMesh) return;
    if (hitVertexIndex != -1 && isManualWeightEditable()) {
        const float size = 4.0f / std::max(z, 1.0f);
        mesh->draw_world_vertices_once(hitVertexIndex, grey, size);
        mesh->draw_world_vertices_once(hitVertexIndex, magenta, size * 0.5f);
    }
    for (std::size_t i = 0; i < selected.size(); ++i)
        mesh->draw_world_vertices_once_stroke(selected[i], i == 0 ? green : MoRgba<float>(0.15f, 0.75f, 0.15f, 1),
                                              c * s * 1.25f);
}

void MoLayoutCore::drawBoneTypes() {
    const std::vector<MoPart*>& selected = partsSelecter.selectedParts;
    std::vector<MoPart*> marked;
    bool singleMesh = false;
    if (selected.size() == 1 && selected[0]->type == MoPartType::mesh) {
        singleMesh = true;
        if (const MoPartState* state = LayoutCore::getPartState(selected[0]); state && state->meshPart)
            for (const MoPartState* bone : state->meshPart->boundBones)
                if (bone && bone->part) marked.push_back(bone->part);
    } else if (selected.size() == 1 && selected[0]->type == MoPartType::armature) {
        marked.push_back(selected[0]);
        collectBones(selected[0], marked);
    } else {
        marked = selected;
    }
    partsSelecter.executeCheckingPart(this, marked, callbackTest);
    if (!singleMesh) partsSelecter.executeSelectedPart(this, callbackTest2);
}

void callbackTest(MoLayoutCore*, LayoutPartEntry& entry) {
    const MoPart* part = entry.part;
    // Only bone-like parts draw anything here.
    if (part->type != MoPartType::armature && part->type != MoPartType::constraint &&
        part->type != MoPartType::bonepoint && part->type != MoPartType::joint)
        return;
    const MoPartState* state = LayoutCore::getPartState(part);
    if (!state || !part->show || state->hide) return;
    const float a = entry.checked ? 1.0f : 0.3f;
    const MoRgba<float> c = labelColor(part);
    if (!gOptions || !gOptions->layoutViewSettings.boneDisp) return;
    const MoVector2 p = LayoutCore::worldXY(state);
    switch (part->type) {
    case MoPartType::armature:
        boneShape(state, c, a, entry.checked);
        break;
    case MoPartType::constraint:
        for (const auto& [colour, width] : {std::pair{kBlack, 4}, std::pair{c, 2}}) {
            DrawLine(p.x - 12, p.y, p.x + 12, p.y, colour, width);
            DrawLine(p.x, p.y + 12, p.x, p.y - 12, colour, width);
        }
        break;
    case MoPartType::bonepoint:
        for (const auto& [colour, width] : {std::pair{kBlack, 4}, std::pair{c, 2}}) {
            DrawLine(p.x - 10, p.y - 10, p.x + 10, p.y + 10, colour, width);
            DrawLine(p.x - 10, p.y + 10, p.x + 10, p.y - 10, colour, width);
        }
        break;
    case MoPartType::joint: {
        const MoRgba<float> k = diffuseColor(MoRgba<float>(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1), a);
        DrawCircle(p.x, p.y, 12, k, 4);
        DrawCircle(p.x, p.y, 12, k, 2);
        break;
    }
    default:
        break;
    }
}

void callbackTest2(MoLayoutCore* core, MoPart* part) {
    if (part->type != MoPartType::armature || !part->show) return;
    const MoPartState* state = LayoutCore::getPartState(part);
    if (!state) return;
    if (core->partsSelecter.selectedParts.size() != 1 || !core->isSetupModeNow() || core->isBoneCreateModeLock())
        return;
    const LayoutCorners local = LayoutCore::GetBoneVertex(part);
    MoVector3 tip;
    state->worldMatrix.transformPoint(MoVector3(local.v[0][0], local.v[0][1], local.v[0][2]), tip);
    DrawCircle(tip.x, tip.y, 12.0f / core->camera.getZoonScale(), MoLayoutCore::colorFromARGB(0xFFFFFF00u), 2);
}

void drawFocusParts(MoLayoutCore* core, MoPart* part) {
    const MoPartState* state = LayoutCore::getPartState(part);
    if (!state || !state->part) return;
    const LayoutCorners quad = LayoutCore::getPartVertices(state);
    const float* matrix = state->drawMatrix.m;
    MoGL_drawTransformedQuadCross(matrix, quad.v, MoLayoutCore::getLayoutColor("Selected"), 1,
                                  core->isDispTypeNULLPart(part->type));
    if (state != core->getCurrentPartState() || core->partsSelecter.selectedParts.size() != 1) return;
    MoVector2 corners[4];
    MoGL_transformQuad(matrix, quad.v, corners);
    core->ensureMinimumPartQuad(part, corners);
    const MoVector2 pivot(matrix[12], matrix[13]);
    const MoVector2 worldScale = MoPart_GetWorldScale(part);
    const bool scalable = worldScale.x != 0.0f && worldScale.y != 0.0f;
    if (core->isAllowDrawEditGrip(part->type))
        core->drawEditHandles(corners, pivot, state->rotation.z, scalable, true);
    if (part->type == MoPartType::armature)
        core->drawEditHandles(corners, pivot, state->rotation.z, core->isSetupModeNow() ? false : scalable, true);
    if (gOptions && gOptions->layoutViewSettings.showPartName)
        core->DrawPartName(MoVector2(corners[0].x, corners[0].y + 12), part, 1, 1);
}

void MoLayoutCore::updateGroupHandle() {
    const std::vector<MoPart*>& selected = partsSelecter.selectedParts;
    if (selected.size() <= 1) return;
    for (MoVector2& corner : groupHandleCorners) corner = MoVector2();
    groupHandleCenter = MoVector2();
    std::vector<MoVector2> points;
    points.reserve(selected.size() * 4);
    for (const MoPart* part : selected) {
        const MoPartState* state = LayoutCore::getPartState(part);
        if (!state) {
            // One count for the whole run: a stale selection is reported, not flooded.
            static std::atomic<int> reportsLeft{10};
            if (reportsLeft.fetch_sub(1) > 0)
                writeLog(MoLogLevel::error,
                         u"[internal] Couldn't find part state for %s. Layout parts selection should rebuild "
                         u"after rebuilding animation controller.",
                         {part->name});
            continue;
        }
        MoVector2 quad[4];
        const float* matrix = state->drawMatrix.m;
        if (isPartShapePoint(part))
            LayoutCore::makeUnNormalPartVertices(matrix, quad);
        else if (part->type == MoPartType::armature)
            MoGL_transformQuad(matrix, LayoutCore::GetBoneVertex(part).v, quad);
        else
            MoGL_transformQuad(matrix, state->vertices, quad);
        points.insert(points.end(), quad, quad + 4);
    }
    if (!points.empty())
        MoGL_boundingBox(points.data(), static_cast<int>(points.size()), groupHandleCorners, &groupHandleCenter,
                         nullptr);
}

void MoLayoutCore::drawGroupRotationHandle() {
    setGroupRotation();
    const MoVector2* c = groupHandleCorners;
    DrawTriangle(c[0], c[1], c[2], MoRgba<float>(0, 1, 0, 0.15f), 1);
    DrawTriangle(c[0], c[2], c[3], MoRgba<float>(0, 1, 0, 0.15f), 1);
    MoGL_drawQuadOutline(c, MoRgba<float>(0, 1, 0, 1));
    drawEditHandles(groupHandleCorners, groupHandleCenter, groupRotation, true, true);
}

void MoLayoutCore::DrawPartName(const MoVector2& position, const MoPart* p, float scale, float alpha) {
    MoRgba<float> text = labelColor(p);
    text.a = alpha;
    MoRgba<float> border(0.25f * text.r, 0.25f * text.g, 0.25f * text.b, alpha);
    // Dark names get a light border.
    if (std::max({text.r, text.g, text.b}) < 0.5f)
        border = MoRgba<float>(1 - 0.25f * text.r, 1 - 0.25f * text.g, 1 - 0.25f * text.b, alpha);
    nameLabel.SetText(p->name);
    nameLabel.SetColorBorder(border);
    nameLabel.SetColorText(text);
    nameLabel.Draw(LayoutCore::getLayoutOpenGLScreenSize(), position, scale / camera.getZoonScale());
}

void MoLayoutCore::drawPartNameMain() {
    const MoVector2 p = camera.toLayoutPos(pointerPos.x, pointerPos.y);
    LayoutPartEntry hit;
    const MoPart* part = getPartAtPoint(p, &hit, 0.0f, nullptr);
    if (!part) return;
    glBindTexture(GL_TEXTURE_2D, 0);
    MoVector2 outline[4] = {hit.corners[0], hit.corners[1], hit.corners[2], hit.corners[3]};
    if (part->type == MoPartType::armature)
        if (const MoPartState* state = LayoutCore::getPartState(part)) LayoutCore::makeBonePartVertices(state, outline);
    MoGL_drawQuadOutline(outline, MoRgba<float>(1, 1, 1, 0.5f));
    DrawPartName(MoVector2(p.x, p.y - 26.0f / camera.getZoonScale()), part, 1, 0.8f);
}

void MoLayoutCore::drawPartNameTopOfType(MoPartType type) {
    const MoVector2 p = camera.toLayoutPos(pointerPos.x, pointerPos.y);
    std::vector<LayoutPartEntry> hits;
    getPartAtPoint(p, nullptr, 0.0f, &hits);
    for (const LayoutPartEntry& hit : hits) {
        if (hit.part->type != type) continue;
        MoVector2 outline[4] = {hit.corners[0], hit.corners[1], hit.corners[2], hit.corners[3]};
        if (type == MoPartType::armature)
            if (const MoPartState* state = LayoutCore::getPartState(hit.part))
                LayoutCore::makeBonePartVertices(state, outline);
        MoGL_drawQuadOutline(outline, MoRgba<float>(1, 1, 1, 0.5f));
        DrawPartName(MoVector2(outline[0].x, outline[0].y + 12), hit.part, 1, 0.8f);
        return;
    }
}

void MoLayoutCore::drawBoneNameTopOfIndex(int boneIndex) {
    const MoAnimeDecoder* decoder = LayoutCore::currentDecoder();
    const MoMeshAnimator* animator = decoder ? decoder->getMeshAnimator() : nullptr;
    if (!animator) return;
    for (const MoPartState* state : animator->boneList) {
        if (!state || !state->part || state->part->type != MoPartType::armature || state->part->boneIndex != boneIndex)
            continue;
        MoVector2 outline[4];
        LayoutCore::makeBonePartVertices(state, outline);
        MoGL_drawQuadOutline(outline, MoRgba<float>(1, 1, 1, 0.5f));
        DrawPartName(MoVector2(outline[0].x, outline[0].y + 12), state->part, 1, 0.8f);
        return;
    }
}

void MoLayoutCore::DrawWeightPaintCursor() {
    const MoVector2 p = camera.toLayoutPos(pointerPos.x, pointerPos.y);
    const MoManualWeightWindow* weights = MoGetManualWeightWindow();
    const float radius = weights ? weights->GetCurrentBrushRadius() : 1.0f;
    DrawCircle(p.x, p.y, radius / camera.getZoonScale(), kWhite, 1);
}

void MoLayoutCore::DrawRuler() {
    beginScreenSpace();
    ruler.SetTick(getKeyMoveStep());
    ruler.Draw(LayoutCore::getLayoutOpenGLScreenSize(), camera.position, camera.getZoonScale());
    endScreenSpace();
}

void MoLayoutCore::drawSelectArea() {
    if (mouseOperation != OP_AREA_SELECT) return;
    const MoRgba<float> colour = getLayoutColor("SelecAreaLine");
    if ((isDeformEditMode() || isManualWeightMode()) && lassoMode) {
        DrawPolyline(selectPath, colour, 1);
        return;
    }
    const MoRectOf<int>& area = getSelectArea();
    DrawRectLine(float(area.x), float(area.y), float(area.w), float(area.h), colour, 1);
}

void MoLayoutCore::drawPartLinks() {
    const MoAnimeDecoder* decoder = LayoutCore::currentDecoder();
    if (!decoder) return;
    const MoRgba<float> green(0, 1, 0, 1), magenta(1, 0, 1, 1);
    for (const MoPartState* state : decoder->getDrawList()) {
        const MoVector2 p = LayoutCore::worldXY(state);
        if (!state->parentState) {
            DrawArrowCircle(p.x, p.y, 2, green, 1);
            continue;
        }
        const MoVector2 parent = LayoutCore::worldXY(state->parentState);
        DrawLine(p.x, p.y, parent.x, parent.y, magenta, 1);
        DrawArrowCircle(p.x, p.y, 2, magenta, 1);
    }
}

int MoLayoutCore::getKeyMoveStep() const { return gridStep(); }
