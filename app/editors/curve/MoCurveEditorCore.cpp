// The curve editor's core: the bound track, its key list and the plotted
// number of a key.
#include "app/editors/curve/MoCurveEditorCore.h"

#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoStringTable.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeGroup.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoVertexAnime.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/Bitmap.h"

#include <algorithm>
#include <cmath>

bool MoCurveEditorCore::m_FrameChangeFromEditor = false;

namespace {

// Until the shell exists every name yields 0, alpha included, so brushes set then are fully
// transparent.
std::uint32_t styleColor(const char16_t* name) { return gGxGuiShell ? gGxGuiShell->ColorTable(name) : 0; }

void setStyle(TBrush& brush, const char16_t* name) {
    brush.SetKind(TBrushKind::Solid);
    brush.SetColor(styleColor(name));
}

void setPen(TStrokeBrush& pen, const char16_t* name) {
    setStyle(pen, name);
    pen.SetThickness(2);
}

// Each colour channel times the pen's, alpha kept.
void tint(TBitmap& bitmap, TAlphaColor color) {
    // Pixels and pen colour are both read as ARGB: red in bits 16 to 23, green in 8 to 15, blue in
    // 0 to 7. The pen's own alpha is not used.
    const std::uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    TBitmapData data;
    if (!bitmap.Map(TMapAccess::ReadWrite, data)) return;
    for (int y = 0; y < data.Height; ++y)
        for (int x = 0; x < data.Width; ++x) {
            const std::uint32_t p = data.GetPixel(x, y);
            // White takes the pen's channel exactly and black stays black. In between the division
            // rounds down: 128 with a pen channel of 64 gives 8192 / 255 = 32.
            const std::uint32_t pr = ((p >> 16) & 0xFF) * r / 255, pg = ((p >> 8) & 0xFF) * g / 255,
                                pb = (p & 0xFF) * b / 255;
            data.SetPixel(x, y, (p & 0xFF000000u) | pr << 16 | pg << 8 | pb);
        }
    bitmap.Unmap(data);
}

// Scales in double and rounds in the current rounding mode, by default with halves going to the
// even neighbour: 0.125 becomes 12.5, then 12, so 0.12.
float roundToHundredths(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0); }

}  // namespace

MoCurveEditorBrushes::MoCurveEditorBrushes()
    : black(TBrushKind::Solid, 0xFF000000u) {}

// Works through a table of slots. The bitmaps are shared by all cores, so a later editor finds
// them loaded and leaves them in the colours of the first load.
bool MoCurveEditorMarkers::load(const MoCurveEditorBrushes& brushes) {
    struct Entry {
        std::unique_ptr<TBitmap>& bitmap;
        const char16_t* resource;
        const TStrokeBrush* pen;
    };
    // One resource fills three slots because tinting changes the pixels in place, so each colour
    // needs its own bitmap. A null pen keeps the resource's own colours.
    const Entry entries[] = {
        {addKey, u"AddKeyMarker", nullptr},          {key, u"KeyMarker", &brushes.mark},
        {keySel, u"KeyMarkerSel", &brushes.markActive}, {keyActive, u"KeyMarker", &brushes.markActive},
        {keyOther, u"KeyMarker", &brushes.markOther}, {curveHandle, u"CurveHandle", &brushes.handle},
    };
    bool loaded = true;
    for (const Entry& entry : entries) {
        // Tinting multiplies, so a second pass over a loaded bitmap would darken it further.
        if (entry.bitmap) continue;
        try {
            entry.bitmap.reset(MoLoadBitmapResource(entry.resource));
        } catch (...) {
            // The slot stays empty, so the next call tries it again, and the remaining markers
            // still load.
            loaded = false;
            continue;
        }
        if (entry.pen) tint(*entry.bitmap, entry.pen->Color());
    }
    return loaded;
}

MoCurveEditorMarkers& MoCurveEditorCore::markers() {
    static MoCurveEditorMarkers shared;
    return shared;
}

MoCurveEditorCore::MoCurveEditorCore(MoCurveEditorView& view) : m_View(view) {}

MoCurveEditorCore::~MoCurveEditorCore() = default;

void MoCurveEditorCore::createResources() {
    setStyle(m_Brushes.grid, u"CurveEditorGrid");
    setPen(m_Brushes.horizon, u"CurveEditorHorizon");
    setStyle(m_Brushes.minMax, u"CurveEditorMinMax");
    setStyle(m_Brushes.beginEnd, u"CurveEditorBeginEnd");
    setPen(m_Brushes.text, u"CurveEditorText");
    setPen(m_Brushes.data, u"CurveEditorData");
    setPen(m_Brushes.mark, u"CurveEditorMark");
    setPen(m_Brushes.markActive, u"CurveEditorMarkActive");
    setPen(m_Brushes.dataOther, u"CurveEditorDataOther");
    setPen(m_Brushes.markOther, u"CurveEditorMarkOther");
    setPen(m_Brushes.handle, u"CurveEditorHandle");
    setStyle(m_Brushes.current, u"CurveEditorCurrent");
    setStyle(m_Brushes.dragSelection, u"CurveEditorDragSelection");
    setStyle(m_Brushes.dragSelectionBorder, u"CurveEditorDragSelectionBorder");
    // Comes after the pens are set, because load reads the colours of mark, markActive, markOther
    // and handle to tint the bitmaps.
    markers().load(m_Brushes);
}

// Drops the old track's working copies, refills the key list, settles the value range and its
// labels, then prunes the selection. The lock is held to the end, as keys are read throughout.
void MoCurveEditorCore::BindAttribute(MoAttribute* track) {
    MoGLContextLock lock;
    DiscardEditingKeys();
    const MoAnime* anime = m_Project ? m_Project->currentAnime_ : nullptr;
    // A track the window cannot show (its kind box cannot name it) is not
    // bound, whichever way it comes: an edit there would go unseen.
    if (!track || !MoCurveEditorShowsKind(track->kind) || (anime && anime->isSetup)) {
        m_Attribute = nullptr;
        m_KeyList.clear();
        // m_LastAttributeKind is left alone here, so it still names the kind bound last.
        m_AttributeKind = MoAttributeKind::invalid;
        ClearSelection();
        return;
    }
    m_Attribute = track;
    m_KeyList.clear();
    // The list holds plain pointers to keys it does not own. It is a copy of the track's
    // dictionary, so it has to be filled again when keys are added, replaced or removed.
    for (const auto& [frame, key] : track->keyframeDic_) m_KeyList.emplace(frame, key);
    m_AttributeKind = track->kind;
    m_LastAttributeKind = m_AttributeKind;
    const MoAttributeTraits& traits = GetAttributeTraits(m_AttributeKind);
    // The kind's own limits come first; ratio mode below replaces them.
    m_MaxValue = traits.maxValue;
    m_MinValue = traits.minValue;
    m_UpperLabel = UnicodeString();
    m_LowerLabel = UnicodeString();
    m_RatioMode = false;
    if (m_Project) {
        using K = MoAttributeKind;
        const auto& settings = m_Project->settings_;
        const K kind = m_AttributeKind;
        // Three kinds always use ratio mode. VCOL and VERT use it only when their project setting
        // is on; otherwise GetKeyPlotValue derives a number for them. Without a project the mode
        // stays off.
        m_RatioMode = kind == K::PCOL || kind == K::SHDR || kind == K::DEFM ||
                      (kind == K::VCOL && settings.interpolateColorBlendAsVer4) ||
                      (kind == K::VERT && settings.interpolateVertexOffsetAsVer4);
    }
    // The axis now runs from 0, the start point, to 1, the end point, instead of over the
    // attribute's values.
    if (m_RatioMode) {
        m_MaxValue = 1.0f;
        m_MinValue = 0.0f;
        m_UpperLabelValue = 1.0f;
        m_UpperLabel = formatStringTableText(u"CE_EndPoint");
        m_LowerLabelValue = 0.0f;
        m_LowerLabel = formatStringTableText(u"CE_StartPoint");
    }
    UpdatePadding();
    // The selection survives a change of track where frames match: with 0, 10 and 20 selected and
    // keys at 0 and 20, only 10 is dropped. The iterator that erase returns keeps the loop valid.
    for (auto it = m_SelectedFrames.begin(); it != m_SelectedFrames.end();)
        it = track->findKeyframe(*it) ? std::next(it) : m_SelectedFrames.erase(it);
}

void MoCurveEditorCore::Reset() {
    // Unbinding already empties the key list, the selection and the working copies, so only the
    // remaining state is set below.
    BindAttribute(nullptr);
    m_CurvesHidden = false;
    m_FrameZoom = 10.0f;
    m_ValueZoom = 10.0f;
    m_FitPending = true;
    m_FrameCount = 1;
    // Assigned directly and not through SetCurrentFrame, which would also move the program's
    // current time.
    m_CurrentFrame = 0;
    m_LastKeyFrame = 0;
    m_MinValue = m_MaxValue = m_ValueMargin = 0;
    m_DataLow = m_DataHigh = 0;
    m_GraphCursor = crDefault;
    m_Panning = m_KeyDragging = m_HandleDragging = m_handleIsStart = m_RectSelecting = false;
    m_RectStart = m_RectEnd = TPointF();
    m_pressPos = m_pressScreenPos = m_pressScroll = m_pointerPos = TPointF();
    m_pressedKey = nullptr;
    if (m_Captured) capture(false);
    m_DragOrigin.reset();
    m_DragFrameActive = false;
    m_DragFrame = 0;
    m_DragAlongFrames = m_DragAlongValues = false;
}

void MoCurveEditorCore::Rebuild() {
    ClearSelection();
    // No key sits at a negative frame, so -1 stands for no active key.
    m_ActiveKeyFrame = -1;
    if (m_Attribute && m_AttributeKind != MoAttributeKind::invalid) UpdateDataExtent();
}

void MoCurveEditorCore::buildKindPens(std::vector<MoAttributeKind>& listed) {
    listed.clear();
    m_PenKinds.clear();
    // Emptied along with the pens; updateOverlayKinds fills it again for the bound kind.
    m_OverlayKinds.clear();
    m_KindPens.clear();
    getAttributeGroups();
    // The outer loop runs over the kinds, so `listed` comes out in rising kind number, whatever
    // order the project's list has.
    for (int k = 0; k <= 40; ++k) {
        const auto kind = static_cast<MoAttributeKind>(k);
        // A kind outside every group gets no pen and is not listed, even when the project supports
        // it.
        if (!findAttributeGroup(kind)) continue;
        if (m_Project) {
            const auto& supported = m_Project->supportedAttributes;
            for (std::size_t i = 0; i < std::min<std::size_t>(41, supported.size()); ++i) {
                // The project's list ends at its first invalid entry or after 41 entries,
                // whichever comes first.
                if (supported[i] == MoAttributeKind::invalid) break;
                if (supported[i] == kind) listed.push_back(kind);
            }
        }
        m_PenKinds.push_back(kind);
        auto pen = std::make_shared<TStrokeBrush>(TBrushKind::Solid, GetAttributeTraits(kind).curveColor);
        pen->SetThickness(1);
        m_KindPens[kind] = std::move(pen);
    }
}

MoKeyframe* MoCurveEditorCore::GetKeyAtCurrent() const {
    const auto it = m_KeyList.find(m_CurrentFrame);
    return it != m_KeyList.end() ? it->second : nullptr;
}

MoKeyframe* MoCurveEditorCore::GetPrevKey() const {
    // lower_bound stops at a key on the current frame itself, so the step back is strictly
    // earlier. With keys at 0, 10 and 20, frame 10 gives 0, frame 15 gives 10 and frame 0 gives
    // null.
    auto it = m_KeyList.lower_bound(m_CurrentFrame);
    return it != m_KeyList.begin() ? std::prev(it)->second : nullptr;
}

MoKeyframe* MoCurveEditorCore::GetNextKey() const {
    // Strictly later than the current frame: with keys at 0, 10 and 20, frame 10 gives 20 and
    // frame 20 gives null.
    const auto it = m_KeyList.upper_bound(m_CurrentFrame);
    return it != m_KeyList.end() ? it->second : nullptr;
}

// Copies count only while m_DrawingAttribute is the bound track, so a caller outside painting sets
// that field first, as SelectKeysInRect does. Where several copies share a frame, m_EditingKeys
// wins over m_EditKey2, and that over m_EditKey. A returned copy belongs to the core and dies with
// DiscardEditingKeys.
const MoKeyframe* MoCurveEditorCore::GetDisplayKey(const MoKeyframe* key) const {
    if (!key || !m_DrawingAttribute || m_DrawingAttribute != m_Attribute) return key;
    const int frame = key->time;
    if (m_EditKey && m_EditKey->time == frame) key = m_EditKey.get();
    if (m_EditKey2 && m_EditKey2->time == frame) key = m_EditKey2.get();
    if (!m_EditingKeys.empty())
        if (const auto it = m_EditingKeys.find(frame); it != m_EditingKeys.end()) key = it->second.get();
    return key;
}

const MoKeyframe* MoCurveEditorCore::GetDisplayKeyAt(std::map<int, MoKeyframe*>::const_iterator position) const {
    return GetDisplayKey(position->second);
}

MoAttributeKind MoCurveEditorCore::plottedKind() const {
    return m_DrawingAttribute ? static_cast<MoAttributeKind>(m_DrawingAttribute->kind) : m_AttributeKind;
}

float MoCurveEditorCore::GetKeyPlotValue(const MoKeyframe* key) const {
    if (!key || !m_Attribute || !key->value) return 0;
    // Keys have no height of their own in ratio mode, so all of them report 0.
    if (m_RatioMode) return 0;
    float v = 0;
    const MoKeyValue& value = *key->value;
    if (m_AttributeKind == MoAttributeKind::VCOL && value.valueType == MoKeyValueType::colorBlend) {
        const MoColorBlendAnime& blend = value.get<MoColorBlendAnime>();
        // A vertex blend has several colours; the first one's rate stands for them all.
        v = blend.target == MoColorBlendTarget::vertex ? blend.colors[0].rate : blend.color.rate;
    } else if (m_AttributeKind == MoAttributeKind::VERT && value.valueType == MoKeyValueType::vertex) {
        float sum = 0;
        for (const MoVector2& offset : value.get<MoVertexAnime>().offsets) sum += offset.x + offset.y;
        // An eighth of the summed coordinates: a sum of 16 plots as 2. Offsets in opposite
        // directions cancel out.
        v = sum * 0.125f;
    } else {
        const MoAttributeKind kind = plottedKind();
        // The kind decides how to read the value, but the stored type is checked before each get;
        // a mismatch plots as 0.
        switch (GetAttributeTraits(kind).valueType) {
        case MoKeyValueType::boolean: v = value.valueType == MoKeyValueType::boolean && value.get<bool>() ? 1 : 0; break;
        case MoKeyValueType::integer:
            v = value.valueType == MoKeyValueType::integer ? static_cast<float>(value.get<int>()) : 0;
            break;
        case MoKeyValueType::floating:
            // Converted to display units before rounding, so the plotted number can differ
            // slightly from the stored one.
            v = value.valueType == MoKeyValueType::floating ? roundToHundredths(ToUnitValue(kind, value.get<float>()))
                                                             : 0;
            break;
        default: v = 0; break;
        }
    }
    // Last, so that the 0 of a mismatch is clamped as well.
    ClampToValueRange(v);
    return v;
}

void MoCurveEditorCore::SetKeyPlotValue(MoKeyframe* key, float v) const {
    if (!key || !key->value) return;
    // The limits are in display units, so the clamp comes before any conversion to the stored
    // unit.
    ClampToValueRange(v);
    using K = MoAttributeKind;
    const K kind = m_AttributeKind;
    // VCOL and VERT may plot as a number, but that number condenses a larger value and cannot be
    // turned back into it.
    if (kind == K::invalid || kind == K::PCOL || kind == K::VCOL || kind == K::SHDR || kind == K::VERT ||
        kind == K::DEFM)
        return;
    MoKeyValue& value = *key->value;
    switch (GetAttributeTraits(kind).valueType) {
    case MoKeyValueType::boolean:
        if (value.valueType == MoKeyValueType::boolean) value.set<bool>(v != 0);
        break;
    case MoKeyValueType::integer:
        // Truncation goes toward zero: 2.9 writes 2 and -2.9 writes -2.
        if (value.valueType == MoKeyValueType::integer) value.set<int>(static_cast<int>(std::trunc(v)));
        break;
    case MoKeyValueType::floating:
        // The hundredths are those of the stored unit here, whereas GetKeyPlotValue rounds in
        // display units.
        if (value.valueType == MoKeyValueType::floating) value.set<float>(roundToHundredths(FromUnitValue(kind, v)));
        break;
    default: break;
    }
}

// If several groups hold the bound kind, the last one wins; if none does, the list stays empty.
void MoCurveEditorCore::updateOverlayKinds() {
    m_OverlayKinds.clear();
    for (const MoAttributeGroup& group : getAttributeGroups())
        if (std::find(group.kinds.begin(), group.kinds.end(), m_AttributeKind) != group.kinds.end())
            m_OverlayKinds = group.kinds;
}

// Frees the copies without touching the model. Pointers that GetDisplayKey gave out to them are
// invalid afterwards.
void MoCurveEditorCore::DiscardEditingKeys() {
    m_EditKey.reset();
    m_EditKey2.reset();
    m_EditingKeys.clear();
}
