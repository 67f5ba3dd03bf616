// Panes as panel forms: registering a pane, its floating frame with border
// handles and title bar, the header buttons, moving between docked and
// floating, and dragging a floating window by its frame.
#include "app/mainwindow/TMainForm.h"

#include "app/editing/MoController.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/foundation/MoHelp.h"
#include "app/mainwindow/MoFloatingFrame.h"
#include "app/gl/MoGLViewManager.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "app/views/layout/TLayoutFloating.h"
#include "app/views/layout/TLayoutInfoFloating.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "app/views/source/TSourceObjectFloating.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "platform/ui/Animations.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <cmath>

namespace {

// The panels with a tool strip that moves into the docked header.
template <class T>
constexpr bool hasToolStrip = requires(T* panel) {
    // Both members must exist for this to be true. RegisterPane tests it with if constexpr, so
    // panels without a tool strip still compile.
    panel->ToolBar;
    panel->ToolBarLayout;
};

// Panels that have no PaneCaption member are left alone, decided at compile time.
template <class T>
void givePaneCaption(T* panel, const UnicodeString& caption) {
    if constexpr (requires { panel->PaneCaption; }) panel->PaneCaption = caption;
}

// The tags lie around the window as 2 3 4 along the top, 5 and 6 at the left and right, and 7 8 9
// along the bottom. Opposite corners share a diagonal cursor. Tag 1, the title bar, moves the
// window and gets the plain arrow.
TCursor handleCursor(int tag) {
    switch (tag) {
    case 2:
    case 9:
        return crSizeNWSE;
    case 4:
    case 7:
        return crSizeNESW;
    case 3:
    case 8:
        return crSizeNS;
    case 5:
    case 6:
        return crSizeWE;
    default:
        return crArrow;
    }
}

// Creates the text but does not place it: the caller still has to add it to a parent. Hit testing
// is off so that presses reach the header behind the text, which handles dragging and
// double-clicks.
TText* newCaption(TComponent* owner, TAlphaColor colour, const UnicodeString& text) {
    auto* caption = new TText(owner);
    caption->SetTag(1);
    caption->SetHitTest(false);
    caption->SetColor(colour);
    caption->Font()->SetSize(11);
    caption->Font()->SetStyle(fsBold);
    caption->SetWordWrap(false);
    caption->SetHorzTextAlign(TTextAlign::Leading);
    caption->SetVertTextAlign(TTextAlign::Leading);
    caption->SetText(text);
    caption->SetAutoSize(true);
    return caption;
}

}  // namespace

template <class T>
void TMainForm::RegisterPane(T* panelForm, bool sideColumn, TControl* header, TText* statusText, TControl* paneLayout,
                             TSplitter* paneSplitter, TControl* dockPanel, TCommonCustomForm* partnerForm,
                             TControl* sizedLayout, TControl* partnerLayout, TControl* columnLayout,
                             TSplitter* columnSplitter, TControl* neighbourLayout, TControl* outerLayout,
                             const UnicodeString& helpKey) {
    // The panel form's tag string is the pane's key throughout: in m_Panes, in the string table
    // and in the tags of the controls. It must be set before registration.
    const UnicodeString name = panelForm->TagString();
    const UnicodeString caption = gGxGuiShell ? gGxGuiShell->StringTable(name) : name;
    givePaneCaption(panelForm, caption);

    TText* dockedCaption = newCaption(header, m_FloatingTitleBarInactiveCaptionColor, caption);
    dockedCaption->Position()->SetPoint({4, 1});
    header->AddObject(dockedCaption);
    header->SetTagString(name);
    // Has to come before BuildFloatingFrame, which takes the title bar's text from the form's
    // caption.
    panelForm->SetCaption(caption);

    // A reference to the stored record, so everything below is written straight into m_Panes.
    MoPaneInfo& record = m_Panes[name];
    // Also sets record.headerToolArea, which AddShowHiddenToolsButton needs further down.
    AddPaneHeaderButtons(header, name, record, false);
    record.name = name;
    record.caption = caption;
    record.visible = true;
    record.dockedVisible = true;
    record.sideColumn = sideColumn;
    record.form = panelForm;
    record.entireLayout = panelForm->EntireLayout;
    record.baseLayout = panelForm->BaseLayout;
    record.contentLayout = panelForm->ContentLayout;
    record.partnerName = partnerForm ? partnerForm->TagString() : UnicodeString();
    record.paneLayout = paneLayout;
    record.paneSplitter = paneSplitter;
    // The alignments are read here as they stand at registration. paneLayout and columnLayout must
    // not be null, while the partner and neighbour layouts may be and then count as None.
    record.paneAlign = paneLayout->Align();
    record.dockPanel = dockPanel;
    record.statusText = statusText;
    record.partnerLayout = partnerLayout;
    record.partnerAlign = partnerLayout ? partnerLayout->Align() : TAlignLayout::None;
    record.sizedLayout = sizedLayout;
    record.columnLayout = columnLayout;
    record.columnSplitter = columnSplitter;
    record.columnAlign = columnLayout->Align();
    record.neighbourLayout = neighbourLayout;
    record.neighbourAlign = neighbourLayout ? neighbourLayout->Align() : TAlignLayout::None;
    record.outerLayout = outerLayout;
    record.helpKey = helpKey;
    record.dockedCaption = dockedCaption;

    // The frame takes the content into the floating form first, and the next line moves it to the
    // dock panel. A pane therefore starts docked, with its frame ready. In the reverse order the
    // content would end up in the floating form.
    BuildFloatingFrame(panelForm, record);
    dockPanel->AddObject(panelForm->ContentLayout);

    if constexpr (hasToolStrip<T>) {
        record.toolBarLayout = panelForm->ToolBarLayout;
        AddShowHiddenToolsButton(record, name);
        // The handler finds the pane by the dock panel's tag string, which installPaneHandlers
        // sets below.
        dockPanel->OnResize = TNotifyEvent(this, &TMainForm::ArrangePaneToolBar);
        // The docked place for the tools is found by name, built from the pane's name. Without
        // such a control the tools stay where they are.
        if (auto* area = dynamic_cast<TControl*>(FindChild(u"MO" + name + u"ToolBarLayout")))
            area->AddObject(panelForm->ToolBarLayout);
        // Tag 1 makes the strip act as a second title bar: dragging it moves the floating window,
        // and a double-click on it can dock the pane.
        panelForm->ToolBar->SetTag(1);
        panelForm->ToolBar->SetTagString(name);
        panelForm->ToolBar->OnMouseDown = TMouseEvent(this, &TMainForm::FloatingFrameMouseDown);
        panelForm->ToolBar->OnMouseMove = TMouseMoveEvent(this, &TMainForm::FloatingFrameMouseMove);
        panelForm->ToolBar->OnMouseUp = TMouseEvent(this, &TMainForm::FloatingFrameMouseUp);
    }

    // Comes after the record is filled, as it reads the name, form and layouts from it.
    installPaneHandlers(record, header);
}

// Activation and refreshes of a registered pane: a press or click on it,
// or its window coming to the front, makes it the active target; size
// changes re-place the shell's overlays and refit the header tool bars.
// The handlers find the pane by their sender's tag string.
void TMainForm::installPaneHandlers(MoPaneInfo& record, TControl* header) {
    const UnicodeString& name = record.name;
    record.dockPanel->SetHitTest(true);
    header->OnClick = TNotifyEvent(this, &TMainForm::PaneControlClick);
    record.form->OnActivate = TNotifyEvent(this, &TMainForm::PaneFormActivate);
    record.form->OnResize = TNotifyEvent(this, &TMainForm::PaneFormResize);
    // The content lies in the dock panel when docked and in the base layout when floating. With
    // the same tag and handler on both, a press finds the pane either way.
    for (TControl* control : {record.dockPanel, record.baseLayout}) {
        control->SetTagString(name);
        control->SetHitTest(true);
        control->OnMouseDown = TMouseEvent(this, &TMainForm::PaneMouseDown);
    }
    record.contentLayout->OnResize = TNotifyEvent(this, &TMainForm::PaneControlResize);
}

template <class T>
void TMainForm::BuildFloatingFrame(T* panelForm, MoPaneInfo& record) {
    // Builds the form's tree: the entire layout holds four border strips and the base layout, and
    // the base layout holds the title bar and the content. The panel's content layout must already
    // exist.
    const UnicodeString& name = record.name;
    // The form paints no background of its own, so only the frame and the content show.
    panelForm->Fill()->SetColor(0);
    panelForm->Fill()->SetKind(TBrushKind::None);
    panelForm->SetTransparency(true);

    // Makes one piece of a border strip. The extent is the piece's size along its alignment, and a
    // Client piece ignores it because it fills what is left.
    auto handle = [&](TControl* strip, TAlignLayout align, float extent, int tag) {
        auto* piece = new TRectangle(panelForm);
        piece->SetAlign(align);
        if (align == TAlignLayout::Left || align == TAlignLayout::Right) piece->SetWidth(extent);
        if (align == TAlignLayout::Top || align == TAlignLayout::Bottom) piece->SetHeight(extent);
        piece->Fill()->SetColor(m_FloatingBorderColor);
        piece->Stroke()->SetKind(TBrushKind::None);
        // The tag tells the drag which edge or corner was gripped, and the tag string tells it
        // which pane.
        piece->SetTag(tag);
        piece->SetTagString(name);
        piece->SetCursor(handleCursor(tag));
        piece->OnMouseDown = TMouseEvent(this, &TMainForm::FloatingFrameMouseDown);
        piece->OnMouseUp = TMouseEvent(this, &TMainForm::FloatingFrameMouseUp);
        piece->OnMouseMove = TMouseMoveEvent(this, &TMainForm::FloatingFrameMouseMove);
        strip->AddObject(piece);
    };
    // A corner piece is twice as long as the border is thick, which makes it easier to grip.
    const float border = FloatingBorderWidth, corner = 2 * FloatingBorderWidth;
    struct Strip {
        TAlignLayout align;
        bool horizontal;
        int first, edge, last;
    };
    // Each corner tag occurs in two strips, for example 2 in the top and the left one. The two
    // pieces together form a grip around the corner. The numbers must agree with handleCursor and
    // MoFrameDragStep.
    for (const Strip& s : {Strip{TAlignLayout::Top, true, 2, 3, 4}, Strip{TAlignLayout::Bottom, true, 7, 8, 9},
                           Strip{TAlignLayout::Left, false, 2, 5, 7}, Strip{TAlignLayout::Right, false, 4, 6, 9}}) {
        auto* strip = new TLayout(panelForm);
        strip->SetAlign(s.align);
        if (s.horizontal)
            strip->SetHeight(border);
        else
            strip->SetWidth(border);
        handle(strip, s.horizontal ? TAlignLayout::Left : TAlignLayout::Top, s.horizontal ? corner : border, s.first);
        handle(strip, s.horizontal ? TAlignLayout::Right : TAlignLayout::Bottom, s.horizontal ? corner : border,
               s.last);
        // The edge piece takes the room left between the two end pieces.
        handle(strip, TAlignLayout::Client, 0, s.edge);
        panelForm->EntireLayout->AddObject(strip);
    }

    auto* titleBar = new TRectangle(panelForm->BaseLayout);
    titleBar->SetName(u"FloatingTitleBar");
    titleBar->SetAlign(TAlignLayout::MostTop);
    titleBar->SetHeight(FloatingTitleBarHeight);
    titleBar->Fill()->SetColor(m_FloatingTitleBarBackColor);
    titleBar->Stroke()->SetKind(TBrushKind::None);
    // As a drag handle, 1 means moving the window without resizing it.
    titleBar->SetTag(1);
    titleBar->SetTagString(name);
    titleBar->SetCursor(crArrow);
    titleBar->OnMouseDown = TMouseEvent(this, &TMainForm::FloatingFrameMouseDown);
    titleBar->OnMouseUp = TMouseEvent(this, &TMainForm::FloatingFrameMouseUp);
    titleBar->OnMouseMove = TMouseMoveEvent(this, &TMainForm::FloatingFrameMouseMove);
    TText* caption = newCaption(titleBar, m_FloatingTitleBarInactiveCaptionColor, panelForm->Caption());
    caption->SetAlign(TAlignLayout::Client);
    caption->Margins()->SetLeft(4);
    caption->Margins()->SetTop(1);
    titleBar->AddObject(caption);

    panelForm->BaseLayout->AddObject(titleBar);
    panelForm->BaseLayout->AddObject(panelForm->ContentLayout);
    record.floatingCaption = caption;
    // Passing true keeps the tool area of the docked header in the record; this header's own area
    // is not recorded.
    AddPaneHeaderButtons(titleBar, name, record, true);
    panelForm->EntireLayout->AddObject(panelForm->BaseLayout);
}

void TMainForm::AddPaneHeaderButtons(TControl* header, const UnicodeString& paneName, MoPaneInfo& record,
                                     bool isFloating) {
    auto* strip = new TRectangle(header);
    // Tag 1 marks surfaces where a double-click switches between docked and floating. The button
    // images are not given it, so double-clicking one does not switch the pane.
    strip->SetTag(1);
    strip->SetAlign(TAlignLayout::Right);
    // The 12 covers the right margin of 4 on each of the two buttons and leaves 4 over.
    strip->SetWidth(PaneCloseButtonSize + PaneHelpButtonSize + 12);
    strip->Fill()->SetColor(gGxGuiShell ? gGxGuiShell->ColorTable(u"FloatingTitleBarBack") : m_FloatingTitleBarBackColor);
    strip->Stroke()->SetKind(TBrushKind::None);
    // Rightmost of the header's right-aligned controls.
    strip->Position()->SetX(header->Width() + 1);
    header->AddObject(strip);

    auto* row = new TLayout(strip);
    row->SetTag(1);
    row->SetAlign(TAlignLayout::Top);
    row->SetHeight(PaneCloseButtonSize);
    row->Margins()->SetTop(4);
    strip->AddObject(row);

    // Makes one header button. The tag string is the only link from the button to its pane, so the
    // mouse handlers depend on it. A missing bitmap leaves the image empty, but the button still
    // works.
    auto button = [&](const TMouseEvent& onDown, const std::shared_ptr<TBitmap>& normal,
                      const std::shared_ptr<TBitmap>& active, const TNotifyEvent& onFinish) {
        auto* image = new TImage(row);
        image->SetTagString(paneName);
        image->OnMouseDown = onDown;
        image->SetAlign(TAlignLayout::Right);
        image->SetVisible(true);
        image->SetWrapMode(TImageWrapMode::Stretch);
        image->SetSize(PaneCloseButtonSize, PaneCloseButtonSize);
        image->Margins()->SetRight(4);
        if (normal) image->SetBitmap(normal.get());
        row->AddObject(image);
        addHoverAnimation(image, normal, active, onFinish);
        return image;
    };
    button(TMouseEvent(this, &TMainForm::PaneCloseButtonMouseDown), m_PanelCloseBitmap, m_PanelCloseActiveBitmap,
           TNotifyEvent(this, &TMainForm::CloseButtonAnimFinish));
    button(TMouseEvent(this, &TMainForm::PaneHelpButtonMouseDown), m_PanelHelpBitmap, m_PanelHelpActiveBitmap,
           TNotifyEvent(this, &TMainForm::HelpButtonAnimFinish));

    auto* tools = new TLayout(strip);
    tools->SetTag(1);
    // Fills what the button row leaves free below it.
    tools->SetAlign(TAlignLayout::Client);
    strip->AddObject(tools);
    // The hidden-tools button belongs in the docked header only, so the floating title bar must
    // not replace this area.
    if (!isFloating) record.headerToolArea = tools;
}

// Runs towards the active bitmap when the mouse enters the image and back to the normal one when
// it leaves. The image owns the animation and is also its parent, which finishHover relies on to
// get from one to the other.
void TMainForm::addHoverAnimation(TImage* image, const std::shared_ptr<TBitmap>& normal,
                                  const std::shared_ptr<TBitmap>& active, const TNotifyEvent& onFinish) {
    auto* animation = new TBitmapAnimation(image);
    animation->SetPropertyName(u"Bitmap");
    animation->SetTrigger(u"IsMouseOver=true");
    animation->SetTriggerInverse(u"IsMouseOver=false");
    if (normal) animation->StartValue()->Assign(normal.get());
    if (active) animation->StopValue()->Assign(active.get());
    animation->SetDuration(0.1f);
    animation->SetEnabled(true);
    animation->OnFinish = onFinish;
    image->AddObject(animation);
}

// Needs both toolBarLayout and headerToolArea in the record: the first is set by RegisterPane, the
// second by AddPaneHeaderButtons for the docked header.
void TMainForm::AddShowHiddenToolsButton(MoPaneInfo& record, const UnicodeString& paneName) {
    // ArrangePaneToolBar finds the pane by this tag when it is handed the layout as its sender.
    record.toolBarLayout->SetTagString(paneName);
    auto* image = new TImage(record.headerToolArea);
    // Named for the scripted sessions, which open its menu.
    image->SetName(u"ShowHiddenTools" + paneName);
    if (m_ToolBarShowHiddenBitmap) image->SetBitmap(m_ToolBarShowHiddenBitmap.get());
    image->SetWrapMode(TImageWrapMode::Stretch);
    image->SetAlign(TAlignLayout::Bottom);
    image->SetHitTest(true);
    // Hidden until ArrangePaneToolBar finds buttons that do not fit.
    image->SetVisible(false);
    image->SetSize(ToolBarShowHiddenWidth, ToolBarShowHiddenHeight);
    image->OnMouseDown = TMouseEvent(this, &TMainForm::ShowHiddenToolsButtonMouseDown);
    image->SetTagString(paneName);
    record.showHiddenToolsButton = image;
    record.headerToolArea->AddObject(image);
    addHoverAnimation(image, m_ToolBarShowHiddenBitmap, m_ToolBarShowHiddenActiveBitmap,
                      TNotifyEvent(this, &TMainForm::ShowHiddenToolsButtonAnimFinish));
}

namespace {

// Puts the final bitmap in place once a hover animation ends. Both directions end here, so the
// choice goes by where the mouse is now, not by which way the animation ran.
void finishHover(TObject* sender, const std::shared_ptr<TBitmap>& normal, const std::shared_ptr<TBitmap>& active) {
    auto* animation = dynamic_cast<TBitmapAnimation*>(sender);
    auto* image = animation ? dynamic_cast<TImage*>(animation->Parent()) : nullptr;
    if (!image) return;
    // Cleared before the choice, so that a missing bitmap does not leave the animation's last
    // picture in place.
    image->SetBitmap(nullptr);
    const std::shared_ptr<TBitmap>& bitmap = image->IsMouseOver() ? active : normal;
    if (bitmap) image->SetBitmap(bitmap.get());
    image->Repaint();
}

}  // namespace

void TMainForm::CloseButtonAnimFinish(TObject* sender) {
    finishHover(sender, m_PanelCloseBitmap, m_PanelCloseActiveBitmap);
}

void TMainForm::HelpButtonAnimFinish(TObject* sender) {
    finishHover(sender, m_PanelHelpBitmap, m_PanelHelpActiveBitmap);
}

void TMainForm::ShowHiddenToolsButtonAnimFinish(TObject* sender) {
    finishHover(sender, m_ToolBarShowHiddenBitmap, m_ToolBarShowHiddenActiveBitmap);
}

// The sender must be a tagged TFmxObject, as the cast is unchecked. A name with no record does
// nothing.
void TMainForm::PaneCloseButtonMouseDown(TObject* sender, TMouseButton, TShiftState, float, float) {
    const UnicodeString name = static_cast<TFmxObject*>(sender)->TagString();
    if (!lookupPane(name)) return;
    SetActiveTarget(name);
    ShowPane(name, false, false);
}

void TMainForm::PaneHelpButtonMouseDown(TObject* sender, TMouseButton, TShiftState, float, float) {
    const UnicodeString name = static_cast<TFmxObject*>(sender)->TagString();
    const MoPaneInfo* pane = lookupPane(name);
    if (!pane) return;
    // Copied before the activation, so the page to show no longer depends on the record
    // afterwards.
    const UnicodeString helpKey = pane->helpKey;
    SetActiveTarget(name);
    showHelpPage(helpKey);
}

// Only a double-click counts, and it asks for the floating state. FloatingFrameMouseDown makes the
// opposite request through the same helper.
void TMainForm::PaneHeaderMouseDown(TObject* sender, TMouseButton, TShiftState shift, float x, float y) {
    if (shift.Contains(ssDouble)) HeaderDoubleClicked(static_cast<TControl*>(sender), x, y, true);
}

void TMainForm::HeaderDoubleClicked(TControl* control, float x, float y, bool floating) {
    // The point is converted to screen coordinates because the control under it is searched for in
    // the whole window, not just in the sender.
    const TPointF screen = control->LocalToScreen({x, y});
    TCommonCustomForm* window = control->Root();
    TControl* hit = window ? MoFindControlAt(window, screen) : nullptr;
    // The topmost control hit must carry tag 1 itself; otherwise the double-click was meant for a
    // button or tool lying on the header.
    if (hit && hit->Tag() == 1) SetPaneFloating(control->TagString(), floating);
}

void TMainForm::FloatingFrameMouseDown(TObject* sender, TMouseButton, TShiftState shift, float x, float y) {
    auto* control = static_cast<TControl*>(sender);
    const UnicodeString name = control->TagString();
    MoPaneInfo* pane = lookupPane(name);
    if (!pane) return;
    if (shift.Contains(ssDouble) && control->Tag() == 1) HeaderDoubleClicked(control, x, y, false);
    SetActiveTarget(name);
    m_DragForm = pane->form;
    m_DragHandle = int(control->Tag());
    // Taken in screen coordinates: local ones would shift along with the window while it is being
    // dragged.
    m_DragStartMouse = MoGetMousePos();
    // The bounds are kept in the order left, top, width, height. Every move is worked out from
    // these and not from the previous step, so rounding does not add up.
    m_DragStartBounds[0] = m_DragForm->Left();
    m_DragStartBounds[1] = m_DragForm->Top();
    m_DragStartBounds[2] = m_DragForm->Width();
    m_DragStartBounds[3] = m_DragForm->Height();
    m_Dragging = true;
    // Without the capture, a fast drag would leave the narrow border piece and the moves would
    // stop arriving.
    control->Capture();
}

void TMainForm::FloatingFrameMouseMove(TObject* sender, TShiftState, float, float) {
    if (!m_Dragging) return;
    auto* control = static_cast<TControl*>(sender);
    // A move from a control with another tag than the one pressed ends the drag, as does a missing
    // form.
    if (control->Tag() != m_DragHandle || !m_DragForm) {
        m_Dragging = false;
        control->ReleaseCapture();
        return;
    }
    const TPointF mouse = MoGetMousePos();
    // Fractions are cut towards zero, so 3.7 becomes 3 and -3.7 becomes -3.
    const int dx = int(std::trunc(mouse.X - m_DragStartMouse.X));
    const int dy = int(std::trunc(mouse.Y - m_DragStartMouse.Y));
    const MoFrameDragBounds next = MoFrameDragStep(
        m_DragHandle, {m_DragForm->Left(), m_DragForm->Top(), m_DragForm->Width(), m_DragForm->Height()},
        {m_DragStartBounds[0], m_DragStartBounds[1], m_DragStartBounds[2], m_DragStartBounds[3]}, dx, dy);
    // With the corner in place only the changed sizes are set, and nothing at all when the step
    // changed nothing. Otherwise position and size go in one call, so a drag on the left or top
    // does not show a half-way state.
    if (next.left == m_DragForm->Left() && next.top == m_DragForm->Top()) {
        if (next.width != m_DragForm->Width()) m_DragForm->SetWidth(next.width);
        if (next.height != m_DragForm->Height()) m_DragForm->SetHeight(next.height);
    } else {
        m_DragForm->SetBounds(next.left, next.top, next.width, next.height);
    }
    control->SetCursor(handleCursor(m_DragHandle));
}

// The form, handle and start values stay as they are; they are read only while m_Dragging is set,
// and the next press overwrites them.
void TMainForm::FloatingFrameMouseUp(TObject* sender, TMouseButton, TShiftState, float, float) {
    if (!m_Dragging) return;
    m_Dragging = false;
    static_cast<TControl*>(sender)->ReleaseCapture();
}

// Works on numbers alone and touches no window. Sides the handle does not move keep their current
// values. Starting from left 100, top 50, width 200 and height 150, handle 2 dragged by dx 30 and
// dy -20 gives left 130, top 30, width 170 and height 170.
MoFrameDragBounds MoFrameDragStep(int handle, const MoFrameDragBounds& current, const MoFrameDragBounds& start, int dx,
                                  int dy) {
    // The smallest width and height a drag can reach.
    constexpr int minimum = 11;
    MoFrameDragBounds b = current;
    const bool left = handle == 2 || handle == 5 || handle == 7;
    const bool right = handle == 4 || handle == 6 || handle == 9;
    const bool top = handle == 2 || handle == 3 || handle == 4;
    const bool bottom = handle == 7 || handle == 8 || handle == 9;
    if (handle == 1) {
        b.left = start.left + dx;
        b.top = start.top + dy;
        return b;
    }
    if (left) {
        b.width = std::max(start.width - dx, minimum);
        // Left moves only while the width is not held at the minimum. From left 100 and width 200,
        // dx 189 gives width 11 and left 289. At dx 195 the width stays 11 and left keeps its
        // current value, so the window is not pushed to the right. The top edge follows the same
        // rule.
        if (start.width - dx > minimum - 1) b.left = start.left + dx;
    }
    if (right) b.width = std::max(start.width + dx, minimum);
    if (top) {
        b.height = std::max(start.height - dy, minimum);
        if (start.height - dy > minimum - 1) b.top = start.top + dy;
    }
    if (bottom) b.height = std::max(start.height + dy, minimum);
    return b;
}

// Moves the one content layout between the dock panel and the floating form; the content is never
// duplicated. An unknown name does nothing. The tools move along, and the panel is told at the
// end.
void TMainForm::SetPaneFloating(const UnicodeString& name, bool floating) {
    MoPaneInfo* pane = lookupPane(name);
    if (!pane) return;
    TForm* form = pane->form;
    TControl* content = pane->contentLayout;
    // Null for a pane without a tool bar; the tools then take no part in the move.
    auto* strip = dynamic_cast<TControl*>(pane->toolBarLayout ? form->FindChild(u"ToolBar") : nullptr);
    if (floating) {
        // Measured before the content changes parent, since its place on the screen is lost after
        // that.
        const TPointF p = content->LocalToScreen({0, 0});
        int extra = 0;
        if (pane->toolBarLayout && strip) {
            strip->AddObject(pane->toolBarLayout);
            // The strip takes its own room above the content in the floating form, so it counts in
            // both the height and the top position.
            extra = int(strip->Height());
        }
        form->SetWidth(int(content->Width() + 2 * FloatingBorderWidth));
        // Adds the frame around the content. Were the border 4, the title bar 18 and the strip 20,
        // content of 300 by 200 would need a form of 308 by 246.
        form->SetHeight(int(content->Height() + extra + 2 * FloatingBorderWidth + FloatingTitleBarHeight));
        pane->baseLayout->AddObject(content);
        const int left = int(p.X - FloatingBorderWidth);
        // Goes back by the same amounts, so the content stays where it was on the screen. With
        // those sizes, content at 500, 400 puts the form at 496, 358.
        const int top = int(p.Y - FloatingBorderWidth - FloatingTitleBarHeight - extra);
        form->SetLeft(left);
        form->SetTop(top);
        if (gGxGuiShell) {
            gGxGuiShell->UnregisterFormView(form);
            gGxGuiShell->RegisterFormView(form);
        }
        // With the main window hidden, the form waits; FormShow shows the floating panes later.
        if (Visible()) form->Show();
        if (gGxGuiShell) gGxGuiShell->RegisterFormView(form);
        MoRaiseWindowLevel(form, this);
        // Set again so that the position holds whatever showing and raising the window did to it.
        form->SetLeft(left);
        form->SetTop(top);
        ShowPane(name, false, true);
        // Changed only after ShowPane, which thus still runs with the former state in the record.
        // The docking branch keeps the same order.
        pane->floating = true;
        if (name == MoPaneName(MoWindowId::layout) && gGLViewManager) gGLViewManager->ShowView(true, 0);
        pane->baseLayout->Repaint();
        if (TText* caption = pane->floatingCaption) {
            const UnicodeString text = caption->Text();
            // The text is emptied and set again because setting an equal text can pass as no
            // change. Auto-size is off meanwhile, so the caption is measured once, with its full
            // text.
            caption->SetAutoSize(false);
            caption->SetText(UnicodeString());
            caption->SetText(text);
            caption->SetAutoSize(true);
            caption->Repaint();
        }
    } else {
        pane->dockPanel->AddObject(content);
        // Gives the content at least 100 by 100 to lie in, even if the dock panel had shrunk while
        // it was empty.
        pane->dockPanel->SetSize(std::max(pane->dockPanel->Width(), 100.0f), std::max(pane->dockPanel->Height(), 100.0f));
        if (pane->toolBarLayout)
            if (auto* area = dynamic_cast<TControl*>(FindChild(u"MO" + name + u"ToolBarLayout")))
                area->AddObject(pane->toolBarLayout);
        // Hidden only after the content and the tools have moved out of it.
        form->Hide();
        ShowPane(name, true, true);
        pane->floating = false;
        if (auto* main = dynamic_cast<TControl*>(FindChild(u"MainFormLayout"))) {
            const TRectF bounds = main->BoundsRect();
            main->SetAlign(TAlignLayout::None);
            // One unit wider than before, so that returning to Client alignment is a real size
            // change and lays out everything inside again.
            main->SetBounds(bounds.Left, bounds.Top, bounds.Width() + 1, bounds.Height());
            main->SetAlign(TAlignLayout::Client);
        }
        Realign();
        Activate();
    }
    notifyFloatingChanged(*pane, floating);
    // The tool bars are refitted now that the floating flag is final: it decides between showing
    // all buttons and hiding those that do not fit.
    ArrangePaneToolBars();
    if (gGxGuiShell) gGxGuiShell->UpdateOverlayLayout();
    if (OpenGLUpdateTimer) OpenGLUpdateTimer->SetEnabled(true);
}

// The call is made on the concrete panel types, so each is tried in turn. A new kind of pane has
// to be added here as well as to the template list below, or it will not hear of the change.
void TMainForm::notifyFloatingChanged(MoPaneInfo& pane, bool floating) {
    if (auto* p = dynamic_cast<TSourceListFloating*>(pane.form)) p->onFloatingChanged(floating);
    else if (auto* p = dynamic_cast<TObjectListFloating*>(pane.form)) p->onFloatingChanged(floating);
    else if (auto* p = dynamic_cast<TSourceObjectFloating*>(pane.form)) p->onFloatingChanged(floating);
    else if (auto* p = dynamic_cast<TLayoutFloating*>(pane.form)) p->onFloatingChanged(floating);
    else if (auto* p = dynamic_cast<TFrameControlFloating*>(pane.form)) p->onFloatingChanged(floating);
    else if (auto* p = dynamic_cast<TLayoutInfoFloating*>(pane.form)) p->onFloatingChanged(floating);
    else if (auto* p = dynamic_cast<TAttributeFloating*>(pane.form)) p->onFloatingChanged(floating);
}

// The template bodies are in this source file, so other files can link only against the panel
// types instantiated here. Registering a type that is not listed compiles elsewhere but fails to
// link.
#define MO_PANE_TEMPLATES(T)                                                                                       \
    template void TMainForm::RegisterPane<T>(T*, bool, TControl*, TText*, TControl*, TSplitter*, TControl*,      \
                                             TCommonCustomForm*, TControl*, TControl*, TControl*, TSplitter*,    \
                                             TControl*, TControl*, const UnicodeString&);                        \
    template void TMainForm::BuildFloatingFrame<T>(T*, MoPaneInfo&);
MO_PANE_TEMPLATES(TSourceListFloating)
MO_PANE_TEMPLATES(TObjectListFloating)
MO_PANE_TEMPLATES(TSourceObjectFloating)
MO_PANE_TEMPLATES(TLayoutFloating)
MO_PANE_TEMPLATES(TFrameControlFloating)
MO_PANE_TEMPLATES(TLayoutInfoFloating)
MO_PANE_TEMPLATES(TAttributeFloating)
#undef MO_PANE_TEMPLATES
