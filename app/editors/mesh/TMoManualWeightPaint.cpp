// The manual weight window's brush: strokes on the canvas, the brush list
// and its options, the preview and the wheel steps of radius and power.
#include "app/editors/mesh/TMoManualWeight.h"

#include "app/editors/mesh/TMoManualWeightBrushSetting.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoScopedValue.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoMeshPart.h"
#include "app/playback/MoPartState.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoWindowUtil.h"
#include "app/widgets/MoTextSlider.h"
#include "app/shell/TMoBrushImageBrush.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>

// Null while gOptions is not set, so callers test the result before use.
MoManualWeightOption* TMoManualWeight::options() const { return gOptions ? &gOptions->manualWeightOption : nullptr; }

// The result points into the shared options, not a copy, and is null when no brush carries
// currentIndex.
const MoManualWeightOption::BrushParam* TMoManualWeight::currentBrush() const {
    const MoManualWeightOption* o = options();
    if (!o) return nullptr;
    for (const MoManualWeightOption::BrushParam& brush : o->brushParams)
        if (brush.index == o->currentIndex) return &brush;
    return nullptr;
}

// brushRadius_ is a cached value. Call this after the current brush or its radius changes, or the
// cache keeps the old size.
void TMoManualWeight::storeBrushRadius() {
    const MoManualWeightOption::BrushParam* brush = currentBrush();
    brushRadius_ = brush ? brush->radius : 1.0f;
}

int TMoManualWeight::GetCurrentBrushIndex() const {
    const MoManualWeightOption::BrushParam* brush = currentBrush();
    return brush ? brush->index : -1;
}

std::map<int, UnicodeString> TMoManualWeight::GetBrushMap() const {
    std::map<int, UnicodeString> map;
    // Keyed by brush index, so the map runs in index order and not list order; if two brushes
    // shared an index, the later name would win.
    if (const MoManualWeightOption* o = options())
        for (const MoManualWeightOption::BrushParam& brush : o->brushParams) map[brush.index] = brush.name;
    return map;
}

void TMoManualWeight::UpdateBrushList() {
    MoManualWeightOption* o = options();
    if (!o) return;
    // While m_Updating is set the change handlers return at once, so filling the controls does not
    // write half-loaded values back into the options.
    MoScopedValue<bool> updating(&m_Updating, true);
    CheckBoxAnalog->SetIsChecked(o->brushPressure);
    NumberBoxRepeat->SetValue(o->paintRepeat);
    // The option holds a fraction and the box a percentage: 0.25 shows as 25.
    // NumberBoxOpacityChange converts back.
    NumberBoxOpacity->SetValue(o->paintPower * 100.0f);
    // An empty list gets one brush whose index equals currentIndex, so currentBrush finds it
    // afterwards.
    if (o->brushParams.empty()) {
        MoManualWeightOption::BrushParam brush;
        brush.index = 0;
        brush.name = u"NewBrush_1";
        o->brushParams.push_back(brush);
        o->currentIndex = 0;
    }
    TStrings* items = PopupBoxBrush->Items();
    items->Clear();
    for (const MoManualWeightOption::BrushParam& brush : o->brushParams) items->Add(brush.name);
    // Stays -1, meaning no selection, if currentIndex matches no brush.
    int selected = -1;
    for (std::size_t i = 0; i < o->brushParams.size(); ++i)
        if (o->brushParams[i].index == o->currentIndex) {
            selected = static_cast<int>(i);
            break;
        }
    PopupBoxBrush->SetItemIndex(selected);
    storeBrushRadius();
    RedrawImageBrush();
}

// Translates a brush index into a list position. m_Updating is not set here, so a change event
// raised by the popup is handled by PopupBoxBrushChange, which then makes that brush current. An
// unknown index leaves the selection alone.
void TMoManualWeight::SelectPopupBoxBrushItem(int brushIndex) {
    MoManualWeightOption* o = options();
    if (!o) return;
    for (std::size_t i = 0; i < o->brushParams.size(); ++i)
        if (o->brushParams[i].index == brushIndex) {
            PopupBoxBrush->SetItemIndex(static_cast<int>(i));
            return;
        }
}

void TMoManualWeight::PopupBoxBrushChange(TObject*) {
    if (m_Updating) return;
    MoScopedValue<bool> updating(&m_Updating, true);
    MoManualWeightOption* o = options();
    const int at = PopupBoxBrush->ItemIndex();
    // The popup position is used directly as a position in brushParams, which holds because
    // UpdateBrushList fills the items in the same order. With no selection (-1) the current brush
    // stays.
    if (o && at >= 0 && at < static_cast<int>(o->brushParams.size()))
        o->currentIndex = o->brushParams[static_cast<std::size_t>(at)].index;
    storeBrushRadius();
    RedrawImageBrush();
}

void TMoManualWeight::CheckBoxAnalogChange(TObject*) {
    if (m_Updating) return;
    MoScopedValue<bool> updating(&m_Updating, true);
    if (MoManualWeightOption* o = options()) o->brushPressure = CheckBoxAnalog->IsChecked();
    RedrawImageBrush();
}

void TMoManualWeight::NumberBoxRepeatChange(TObject*) {
    if (m_Updating) return;
    MoScopedValue<bool> updating(&m_Updating, true);
    if (MoManualWeightOption* o = options()) o->paintRepeat = float(NumberBoxRepeat->Value());
    RedrawImageBrush();
}

void TMoManualWeight::NumberBoxOpacityChange(TObject*) {
    if (m_Updating) return;
    MoScopedValue<bool> updating(&m_Updating, true);
    if (MoManualWeightOption* o = options()) o->paintPower = float(NumberBoxOpacity->Value()) * 0.01f;
    RedrawImageBrush();
}

// OnWeightPaint sets the same hardness and power on the same m_BrushImage, so the preview shows
// the falloff that strokes use.
void TMoManualWeight::RedrawImageBrush() {
    const MoManualWeightOption::BrushParam* brush = currentBrush();
    const MoManualWeightOption* o = options();
    m_BrushImage->SetHardness(brush ? brush->hardness : 1.0f);
    m_BrushImage->SetPower(o ? o->paintPower : 1.0f);
    m_BrushImage->PaintTo(ImageBrush);
}

void TMoManualWeight::EditBrush() {
    MoManualWeightOption* o = options();
    if (!o || !gManualWeightBrushSetting) return;
    // Must come before Open, which copies the options: a brush added only afterwards would be
    // missing from the dialog's copy.
    UpdateBrushList();   // at least one brush
    gManualWeightBrushSetting->Open(*o);
    // Any other result leaves the options unchanged, so the list needs no refill.
    if (MoShowModal(gManualWeightBrushSetting) == 1) UpdateBrushList();
}

void TMoManualWeight::AddCurrentBrushRadius(float step, bool snap) {
    MoManualWeightOption* o = options();
    if (!o) return;
    for (MoManualWeightOption::BrushParam& brush : o->brushParams) {
        if (brush.index != o->currentIndex) continue;
        float n = brush.radius + step;
        // Snapping lands on a multiple of step in both directions. From 23, step 10 gives 33 and
        // then 30; step -10 gives 13, floor(-1.3) is -2, and the result is 20. A zero step would
        // divide by zero, hence the test.
        if (snap && step != 0) n = std::floor(n / step) * step;
        brush.radius = std::clamp(n, TMoManualWeightBrushSetting::GetRadiusMin(),
                                  TMoManualWeightBrushSetting::GetRadiusMax());
        storeBrushRadius();
        return;
    }
}

// Works in percent on the box and leaves the option to NumberBoxOpacityChange. Snapping is the
// same as for the radius, but the limits are the box's own.
void TMoManualWeight::AddCurrentBrushPower(float step, bool snap) {
    float n = float(NumberBoxOpacity->Value()) + step;
    if (snap && step != 0) n = std::floor(n / step) * step;
    NumberBoxOpacity->SetValue(std::clamp(n, float(NumberBoxOpacity->Min()), float(NumberBoxOpacity->Max())));
}

// ---- strokes

void TMoManualWeight::OnWeightPaint(int, const MoVector2& position, float zoom) {
    // Applies one brush dab at position. Weights change at once, but history waits for
    // OnWeightPaintCommit, so a whole drag can be recorded together.
    if (m_Updating) return;
    MoScopedValue<bool> updating(&m_Updating, true);
    MoAnimeDecoder* decoder = MoAnimePlayer::instance()->decoder;
    const int row = currentRow();
    if (!decoder || !m_Part || row < 0 || zoom <= 0) return;
    MoPartState* state = decoder->getPartState(m_Part);
    MoMeshPart* mesh = state ? state->meshPart.get() : nullptr;
    if (!mesh) return;
    const int bone = core_.rows[static_cast<std::size_t>(row)].bone;
    const MoManualWeightOption::BrushParam* brush = currentBrush();
    const MoManualWeightOption* o = options();
    m_BrushImage->SetHardness(brush ? brush->hardness : 1.0f);
    m_BrushImage->SetPower(o ? o->paintPower : 1.0f);
    // The brush radius is divided by the zoom to get canvas units: 50 at zoom 2 reaches 25. Zoom
    // was checked above to be positive.
    const float r = GetCurrentBrushRadius() / zoom;
    std::vector<std::int32_t> candidates;
    mesh->getInsideVertices(position.x - r, position.y - r, position.x + r, position.y + r, candidates);
    // Read once, so a switch of mode during the loop cannot mix adding and removing within one
    // dab.
    const bool paint = paint_.load();
    {
        MoGLContextLock lock;
        MoMeshBind& bind = m_Part->meshBind;
        for (int v : candidates) {
            const MoVector3& p = mesh->worldVertices[static_cast<std::size_t>(v)];
            const float d = std::hypot(p.x - position.x, p.y - position.y);
            // The candidates come from a square; this trims it to the circle. With r 25, a vertex
            // 20 off in both directions is 28.3 away and is dropped.
            if (d > r) continue;
            // 1 at the centre and 0 at the rim: d 10 with r 25 gives 0.6.
            const float t = 1.0f - d / r;
            float& reached = m_StrokeVertexStrength[v];
            // Within a stroke a vertex is skipped if the brush has already passed closer to it.
            // After 0.6, a dab at 0.4 does nothing, while another at 0.6 or more is applied in
            // full on top.
            if (reached > t) continue;
            // Rounds up so that a weak brush still moves the weight by 1: 0.2 becomes 1.
            // Subtracting 1e-6 keeps rounding noise from adding a step, so 10.0000001 stays 10.
            const int amount = int(std::ceil(double(MoWeightRow::kMax) * m_BrushImage->GetInterpolatePower(t) - 1e-6));
            core_.markBind(bind);
            if (v < 0 || v >= static_cast<int>(bind.bindInfos.size())) continue;
            core_.markInfo(bind, v);
            std::map<int, MoWeightEntryRef> entries;
            // Collects this vertex's entries for the listed bones, keyed by bone; bones without an
            // entry here are left out.
            for (const MoWeightRow& each : core_.rows)
                if (const MoWeightEntryRef ref{&bind, v, each.bone}; ref) entries[each.bone] = ref;
            core_.addWeight(bone, paint ? amount : -amount, entries);
            // Set only once a vertex has really been painted, so a stroke that hit nothing ends in
            // the commit without touching the history.
            m_Painting = true;
            reached = t;
        }
    }
    refreshRows();
    UpdateView();
}

void TMoManualWeight::OnWeightPaintCommit(int, const MoVector2&, float) {
    if (!m_Painting) return;
    m_Painting = false;
    // Forgetting the reached strengths lets the next stroke paint the same vertices afresh.
    m_StrokeVertexStrength.clear();
    bool recorded = false;
    {
        MoGLContextLock lock;
        recorded = core_.pushHistory();
        core_.sortRows(m_SortKind, m_BoneOnly);
    }
    if (!recorded) return;
    refreshRows();
    RefreshToolBar();
    UpdateView();
}
