// Timeline view, part-row and attribute-window commands: zoom of the target
// view, the frame rate field, folding rows, part visibility and locks, the
// selection of children and blank rows, the attribute tool windows and the
// attribute lines the timeline shows.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandSteps.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoWindowId.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoSourceObjectHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoGroupSection.h"

#include <utility>

namespace {

// The window the command was aimed at decides which view zooms, and any other target is ignored.
// The direction is fixed at compile time, so each table row has its own instantiation.
template <bool in>
void zoom(MoCommandContext& context) {
    switch (context.target) {
    case MoWindowId::frameControl:
        if (in)
            gController.FrameControlChartZoomIn();
        else
            gController.FrameControlChartZoomOut();
        break;
    case MoWindowId::layout:
        if (in)
            MoPerformLayoutOperation<&MoLayoutHost::ZoomIn>();
        else
            MoPerformLayoutOperation<&MoLayoutHost::ZoomOut>();
        break;
    case MoWindowId::curveEditor:
        // The curve editor takes a signed step, 1 for in and -1 for out, where the other views
        // take a separate method or a flag.
        if (MoCurveEditorHost* curveEditor = MoGetControllerHosts().curveEditor) curveEditor->zoomChangeHV(in ? 1 : -1, true);
        break;
    case MoWindowId::sourceObject:
        if (MoSourceObjectHost* view = MoGetControllerHosts().sourceObject) view->zoom(in, false);
        break;
    default: break;
    }
}

// Unlike the general zoom, this pair acts on the frame control chart whatever window is the
// target.
void chartZoomIn(MoCommandContext&) { gController.FrameControlChartZoomIn(); }
void chartZoomOut(MoCommandContext&) { gController.FrameControlChartZoomOut(); }

// The rate goes through the timeline's frame rate field; FcSetFPS30, for example, passes 30.
// Without a timeline the command does nothing.
template <int fps>
void setFps(MoCommandContext&) {
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) timeline->setFpsText(fps);
}

void foldAllAttributeLines(MoCommandContext& context) {
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline; timeline && context.project) timeline->treeFoldAllAttributeLines();
}

void foldOrExpand(MoCommandContext&) { gController.FrameControlToggleFold(); }

// The type names of the fold and expand commands.
bool partTypeNamed(const UnicodeString& name, MoPartType& type) {
    // The names are matched exactly against the end of the command name. Bone stands for the
    // armature type; the others carry the name of their type. An unknown name returns false and
    // leaves the output argument as it was.
    static const std::pair<const char16_t*, MoPartType> types[] = {
        {u"Null", MoPartType::null},         {u"Normal", MoPartType::normal}, {u"Instance", MoPartType::instance},
        {u"Bone", MoPartType::armature},     {u"Effect", MoPartType::effect}, {u"Mask", MoPartType::mask},
        {u"Joint", MoPartType::joint},
    };
    for (const auto& [typeName, partType] : types)
        if (name == typeName) {
            type = partType;
            return true;
        }
    return false;
}

// The template argument must agree with the command names in the table row: it picks both the
// prefix to cut off and the direction, and the name is not checked against it.
template <bool fold>
void foldOrExpandPartType(MoCommandContext& context) {
    MoTimelineHost* timeline = MoGetControllerHosts().timeline;
    if (!context.project || !timeline) return;
    const UnicodeString prefix = fold ? u"FoldAllPartType" : u"ExpandAllPartType";
    MoPartType type = MoPartType::invalid;
    // SubString counts from 1. For FoldAllPartTypeBone the prefix has 15 characters and the name
    // 19, so 4 characters from position 16 are taken, giving Bone. If the rest names no known
    // type, the timeline is not called and the invalid start value goes nowhere.
    if (partTypeNamed(context.name.SubString(prefix.Length() + 1, context.name.Length() - prefix.Length()), type))
        timeline->foldOrAllExpandPartType(fold, type);
}

// Turns a parameterless timeline method into a table handler. Only the timeline's presence is
// checked here, not the project.
template <void (MoTimelineHost::*operation)()>
void timelineOperation(MoCommandContext&) {
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) (timeline->*operation)();
}

void excludeChildSelection(MoCommandContext& context) {
    if (context.project) gController.ExcludeChildSelection(nullptr);
}
void includeChildSelection(MoCommandContext& context) {
    if (context.project) gController.IncludeChildSelection(nullptr);
}
void excludeBlankSelection(MoCommandContext& context) {
    if (context.project) gController.ExcludeBlankSelection();
}

// The current part decides the direction: all selected parts become shown
// (or hidden, locked, unlocked) together.
void toggleSelectedParts(MoCommandContext& context) {
    // The masks are set ahead of the early returns, so they hold even when no part is changed.
    context.setMasks(MoStateLog::animePack, MoStateLog::selection);
    if (!context.project || !gController.getAnimation_()) return;
    // Pos gives 0 when the text is absent, so one handler serves four commands.
    // ToggleSelectedPartsLockWithChildren sets both flags, while ToggleSelectedPartsVisibility
    // sets neither.
    const bool lock = context.name.Pos(u"Lock") > 0;
    const bool withChildren = context.name.EndsWith(u"WithChildren");
    std::vector<MoPart*> parts;
    gController.GetSelectedParts(parts, false);
    const MoPart* current = gController.getPart_();
    // Without a current part there is no direction to take, so the command ends before an undo
    // group is opened, whatever is selected.
    if (!current) return;
    MoUndoGroupSection group;
    // Both targets are read once before the loop, because the current part may be among the
    // selected ones and change on the way. If it is shown while two other selected parts are
    // hidden, the target is hidden and all three end up hidden; each part is not flipped on its
    // own.
    const bool shown = !current->show;
    const bool locked = !current->locked;
    for (MoPart* part : parts) {
        if (lock) {
            if (withChildren)
                setPartLockedInSubtree(part, locked);
            else
                gEditOperations->ChangePartLock(part, locked);
        } else if (withChildren) {
            setPartShownInSubtree(part, shown);
        } else {
            gEditOperations->ChangePartShow(part, shown);
        }
    }
}

// The tool window opens only for a current part that is not locked, and only with a project and an
// animation. The attribute kind is bound per table row.
template <MoAttributeKind kind>
void openAttributeWindow(MoCommandContext& context) {
    const MoPart* part = gController.getPart_();
    if (!context.project || !gController.getAnimation_() || !part || part->locked) return;
    if (MoAttributePanelHost* panel = MoGetControllerHosts().attributePanel) panel->openToolWindow(kind);
}

// The kinds 0 to 40; the image and origin kinds are never offered.
void findAttribute(MoCommandContext& context) {
    MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
    if (!dialogs) return;
    std::vector<MoAttributeKind> offered;
    // The upper bound is inclusive, so 41 kinds are handed to the dialog.
    for (int kind = 0; kind <= 40; ++kind) offered.push_back(static_cast<MoAttributeKind>(kind));
    std::vector<MoAttributeKind> chosen;
    // The last choice is preselected. Without options the dialog starts with nothing chosen, and
    // the new choice is not kept.
    if (gOptions) chosen.assign(gOptions->findAttributes.begin(), gOptions->findAttributes.end());
    // Cancelling returns here, with the stored choice and the chart unchanged.
    if (!dialogs->selectAttributes(offered, chosen, true, false, -1)) return;
    // The choice is stored before the checks for project, animation and timeline, so it is kept
    // even when there is no chart to redraw.
    if (gOptions) gOptions->findAttributes.assign(chosen.begin(), chosen.end());
    MoAnime* anime = gController.getAnimation_();
    MoTimelineHost* timeline = MoGetControllerHosts().timeline;
    if (!context.project || !anime || !timeline) return;
    // Each part row of the animation is redrawn first and the chart is repainted once afterwards.
    // The cast is needed because the map is keyed by pointers to const parts, while the redraw
    // takes a non-const one.
    for (const auto& [part, partAnime] : anime->animes) timeline->redrawPartChartRow(const_cast<MoPart*>(part));
    timeline->repaintChart();
}

}  // namespace

// Handlers that read the command name depend on the spelling used here. A further part type for
// folding needs its names in both the fold and the expand row as well as an entry in
// partTypeNamed; with the row names alone the command would run and do nothing. Rows that end in a
// context rule leave the host operation list empty, since the rule comes after it.
void MoAddTimelineCommands(MoCommandTable& table) {
    using K = MoAttributeKind;
    using T = MoTimelineHost;
    table.insert(table.end(), {
        {143, {u"ZoomIn"}, zoom<true>},
        {144, {u"ZoomOut"}, zoom<false>},
        {145, {u"FcZoomIn"}, chartZoomIn},
        {146, {u"FcZoomOut"}, chartZoomOut},
        {147, {u"FcSetFPS10"}, setFps<10>},
        {148, {u"FcSetFPS20"}, setFps<20>},
        {149, {u"FcSetFPS30"}, setFps<30>},
        {150, {u"FcSetFPS40"}, setFps<40>},
        {151, {u"FcSetFPS60"}, setFps<60>},
        {152, {u"FoldAllAttributeLines"}, foldAllAttributeLines, {}, MoContextRule::editable},
        {153, {u"FoldOrExpand"}, foldOrExpand, {}, MoContextRule::editable},
        {154,
         {u"FoldAllPartTypeNull", u"FoldAllPartTypeNormal", u"FoldAllPartTypeInstance", u"FoldAllPartTypeEffect",
          u"FoldAllPartTypeMask", u"FoldAllPartTypeJoint", u"FoldAllPartTypeBone"},
         foldOrExpandPartType<true>, {}, MoContextRule::editable},
        {155,
         {u"ExpandAllPartTypeNull", u"ExpandAllPartTypeNormal", u"ExpandAllPartTypeInstance",
          u"ExpandAllPartTypeEffect", u"ExpandAllPartTypeMask", u"ExpandAllPartTypeJoint", u"ExpandAllPartTypeBone"},
         foldOrExpandPartType<false>, {}, MoContextRule::editable},
        {207, {u"PartToggleVisibility"}, timelineOperation<&T::partToggleVisibility>, {}, MoContextRule::editable},
        {208, {u"PartToggleAllVisibility"}, timelineOperation<&T::partToggleAllVisibility>, {},
         MoContextRule::editable},
        {209, {u"PartToggleExcludeVisibility"}, timelineOperation<&T::partToggleExcludeVisibility>, {},
         MoContextRule::editable},
        {210, {u"ExcludeChildSelection"}, excludeChildSelection, {}, MoContextRule::editable},
        {211, {u"IncludeChildSelection"}, includeChildSelection, {}, MoContextRule::editable},
        {212, {u"ExcludeBlankSelection"}, excludeBlankSelection, {}, MoContextRule::editable},
        {248, {u"JumpToSourceAnime"}, timelineOperation<&T::jumpToSourceAnime>, {}, MoContextRule::offOnSequence},
        {249, {u"ReturnTopParentAnime"}, timelineOperation<&T::returnTopParentAnime>, {}, MoContextRule::offOnSequence},
        {292,
         {u"ToggleSelectedPartsVisibility", u"ToggleSelectedPartsVisibilityWithChildren", u"ToggleSelectedPartsLock",
          u"ToggleSelectedPartsLockWithChildren"},
         toggleSelectedParts, {}, MoContextRule::editable},
        {293, {u"OpenCellReferenceSelector"}, openAttributeWindow<K::CELL>, {}, MoContextRule::editable},
        {294, {u"OpenVertexDeformationEditor"}, openAttributeWindow<K::VERT>, {}, MoContextRule::editable},
        {295, {u"OpenPartsColorEditor"}, openAttributeWindow<K::PCOL>},
        {296, {u"OpenColorBlendEditor"}, openAttributeWindow<K::VCOL>, {}, MoContextRule::editable},
        {297, {u"OpenUserDataEditor"}, openAttributeWindow<K::USER>, {}, MoContextRule::editable},
        {298, {u"OpenSignalEditor"}, openAttributeWindow<K::SIGN>, {}, MoContextRule::editable},
        {299, {u"OpenInstanceSetting"}, openAttributeWindow<K::IPRM>, {}, MoContextRule::editable},
        {300, {u"OpenEffectSetting"}, openAttributeWindow<K::EFCT>, {}, MoContextRule::editable},
        {326, {u"FindAttribute"}, findAttribute, {MO_HOST_OPERATION(dialogs, selectAttributes)}},
    });
}
