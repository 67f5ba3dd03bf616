/*
 * Runs one modal selector over the project's packs and animations and lends it the control panel
 * of whichever tool dialog is needed. Each launcher fetches its long-lived form, resets and fills
 * it, has MoOpenAnimationSelector move the form's TopLayout into the selector, and after OK reads
 * the controls back before resetting the form again. The caller's selection vector carries the
 * marks in and the chosen animations out. The reference changer can also be shown as a window of
 * its own, without the selector.
 */
#include "app/dialogs/MoAnimationSelector.h"

#include "app/dialogs/TAnimationLengthScaler.h"
#include "app/dialogs/TAnimationResizerForm.h"
#include "app/dialogs/TCellmapReferenceChangerForm.h"
#include "app/dialogs/TKeyOptimizerForm.h"
#include "app/dialogs/TObjectSelector.h"
#include "app/foundation/MoStringTable.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAnimeRewriteUndo.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <memory>

namespace {

bool isListed(const std::vector<MoProjectItem*>* list, const MoProjectItem* item) {
    return list && std::find(list->begin(), list->end(), item) != list->end();
}

// The forms live for the run; made here when the main window has not.
template <typename Form>
Form* instance(Form*& global) {
    // The new form is not assigned here: its constructor has to set the global, or null is
    // returned. Application becomes its owner.
    if (!global) new Form(Application);
    return global;
}

// Keeps the settings of the pruned map: entries whose destination is their
// source change nothing.
void pruneMap(MoProject* project, MoCellmapReferenceChange& change) {
    // Goes through the project's cell maps rather than the replacement map, so erasing an entry
    // cannot invalidate the loop's iterator. Entries whose source is not in the project stay.
    for (const auto& [key, cellMap] : project->cellmaps_) {
        const auto found = change.replaceMap.find(cellMap);
        if (found != change.replaceMap.end() && found->second == cellMap) change.replaceMap.erase(found);
    }
}

// Has to run before the form is reset, as the check boxes are the only source of these values.
void readChangerOptions(const TCellmapReferenceChangerForm& form, MoCellmapReferenceChange& change, bool selectedOnly) {
    change.addCellIfDstDoesntHave = form.AddCellIfDstDoesntHave_CheckBox->IsChecked();
    change.removeInvalidCellRef = form.RemoveInvalidCellRef_CheckBox->IsChecked();
    change.selectedOnly = selectedOnly;
}

// Moves the panel to another parent, perhaps on another form: its controls
// then take their styles from that form's style book.
void moveControls(TControl* panel, TFmxObject* parent) {
    panel->SetParent(parent);
    // A std::function, so that the lambda can call itself. Objects without a style are still
    // descended into, because a plain layout can hold styled controls.
    std::function<void(TFmxObject*)> restyle = [&](TFmxObject* object) {
        if (auto* styled = dynamic_cast<TStyledControl*>(object)) styled->NeedStyleLookup();
        for (TFmxObject* child : object->ChildList()) restyle(child);
    };
    restyle(panel);
}

// The selector at the main window hosting a tool dialog's panel.
MoAnimationSelectorParams toolParams(MoProject* project, const UnicodeString& titleId, TControl* panel,
                                     std::vector<MoProjectItem*>& selection) {
    MoAnimationSelectorParams params;
    params.owner = Application->MainForm();
    params.project = project;
    params.title = formatStringTableText(titleId);
    params.extraPanel = panel;
    // Only the address is kept, so the caller's vector must outlive the params.
    params.selection = &selection;
    return params;
}

}  // namespace

bool MoOpenAnimationSelector(MoAnimationSelectorParams& params) {
    MoProject* project = params.project;
    if (!project) return false;

    ObjectSelectorParams selectorParams;
    selectorParams.title = params.title.IsEmpty() ? formatStringTableText(u"AnimationSelectorTitle") : params.title;
    selectorParams.topLabel = formatStringTableText(u"AnimationSelectorTopLabel");
    // A stored rectangle off every screen would hide the modal window.
    if (gOptions) selectorParams.bounds = MoClipWindowPosAndSize(gOptions->swsAnimeSelector.size);
    // The selector hands its results back through selectorParams, whose bounds and items are read
    // after the modal run. It is declared first and so outlives the selector.
    std::unique_ptr<TObjectSelector> selector(new TObjectSelector(params.owner, selectorParams));

    TLayout* upperRight = selector->UpperRightLayout;
    TFmxObject* panelParent = nullptr;
    if (params.extraPanel) {
        // The panel's width is taken before the move, because the Client alignment set below makes
        // the panel follow the layout's size instead.
        upperRight->SetWidth(params.extraPanel->Width());
        panelParent = params.extraPanel->Parent();
        moveControls(params.extraPanel, upperRight);
        params.extraPanel->SetAlign(TAlignLayout::Client);
    } else {
        // Without a panel the right side and its splitter are hidden, leaving the list alone.
        upperRight->SetEnabled(false);
        upperRight->SetVisible(false);
        selector->Splitter1->SetVisible(false);
    }
    selector->activateHandler = params.onActivate;
    selector->closeHandler = params.onClose;

    // The packs in the project's registry order, each shown by its path;
    // the list lays its rows out once, after the last.
    selector->ObjectListBox->BeginUpdate();
    for (const auto& [key, pack] : project->animepacks_) {
        if (!pack) continue;
        // A marked pack marks all its listed animations too: with a pack of three in the
        // selection, OK without further clicks can return those three, never the pack itself.
        const bool packMarked = isListed(params.selection, pack);
        selector->AddItem(nullptr, pack, pack->relativePath(), packMarked);
        for (const auto& [name, anime] : pack->animes_) {
            // Setup animations are left out here when the caller does not want them, so they can
            // neither be shown nor chosen.
            if (!anime || (!params.includeSetup && anime->isSetup)) continue;
            selector->AddItem(pack, anime, anime->name, packMarked || isListed(params.selection, anime));
        }
    }
    selector->ObjectListBox->EndUpdate();

    // Cleared only now, since the loop above still needed the incoming marks, and before the modal
    // run, so that a cancel leaves it empty.
    if (params.selection) params.selection->clear();
    const bool ok = selector->OpenModal();

    // Stored after a cancel as well, since moving or sizing the window is independent of the
    // choice.
    if (gOptions) gOptions->swsAnimeSelector.size = selectorParams.bounds;
    if (ok && params.selection) {
        // Pack rows can be among the items; only animations go to the caller.
        for (MoProjectItem* item : selectorParams.items)
            if (item && item->classId == MoClassId::animation) params.selection->push_back(item);
    }
    if (params.extraPanel) {
        // The panel returns to its own form before the selector is destroyed at the end of this
        // function, so it is no longer a child of it by then. Its alignment becomes None, whatever
        // it was before.
        params.extraPanel->SetAlign(TAlignLayout::None);
        moveControls(params.extraPanel, panelParent);
    }
    return ok;
}

// The factors fill the fields first and are overwritten only after OK, so a cancel leaves them as
// they were. The texts are read before the closing reset.
bool MoOpenAnimationResizerDialog(MoProject* project, std::vector<MoProjectItem*>& selection, MoVector3& factors) {
    TAnimationResizerForm* form = instance(AnimationResizerForm);
    form->reset();
    form->setParams(factors);
    MoAnimationSelectorParams params = toolParams(project, u"AnimationResizeTitle", form->TopLayout, selection);
    const bool ok = MoOpenAnimationSelector(params);
    if (ok) {
        // As the C library reads them, whatever the user's locale: an empty
        // or unreadable field is 0.
        factors.x = static_cast<float>(MoParseDecimalC(form->XNumberBox->Text()));
        factors.y = static_cast<float>(MoParseDecimalC(form->YNumberBox->Text()));
        factors.z = static_cast<float>(MoParseDecimalC(form->ZNumberBox->Text()));
    }
    form->reset();
    return ok;
}

bool MoOpenCellmapReferenceChangerDialog(MoProject* project, std::vector<MoProjectItem*>& selection,
                                         MoCellmapReferenceChange& change) {
    TCellmapReferenceChangerForm* form = instance(CellmapReferenceChangerForm);
    form->reset();
    // The form works with the address of the caller's map; nothing is copied back afterwards, only
    // pruned.
    form->init(project, &change.replaceMap);
    MoAnimationSelectorParams params = toolParams(project, u"CellmapRefChanger_Title", form->TopLayout, selection);
    // The form's own window is not shown here, so the selector passes its activation and close on
    // to the form.
    params.onActivate = [form] { form->onActivate(); };
    params.onClose = [form](int result) { form->onClose(result); };
    const bool ok = MoOpenAnimationSelector(params);
    if (ok) {
        pruneMap(project, change);
        readChangerOptions(*form, change, false);
    }
    form->reset();
    return ok;
}

bool MoOpenCellmapReferenceChangerDialogSelectedOnly(MoProject* project, MoCellmapReferenceChange& change) {
    // The selector makes this check for the other launchers; this one does not go through it.
    if (!project) return false;
    TCellmapReferenceChangerForm* form = instance(CellmapReferenceChangerForm);
    form->reset();
    form->init(project, &change.replaceMap);
    // The window's close hands its result to the form.
    const bool ok = MoShowModal(form) == mrOk;
    if (ok) {
        pruneMap(project, change);
        readChangerOptions(*form, change, true);
    }
    form->reset();
    return ok;
}

bool MoOpenKeyOptimizerDialog(MoProject* project, std::vector<MoProjectItem*>& selection,
                              MoKeyOptimizerParams& optimizerParams) {
    TKeyOptimizerForm* form = instance(KeyOptimizerForm);
    form->reset();
    form->init(project, optimizerParams);
    MoAnimationSelectorParams params = toolParams(project, u"KeyOptimizer_Title", form->TopLayout, selection);
    params.includeSetup = false;
    params.onClose = [form](int result) { form->onClose(result); };
    bool ok = MoOpenAnimationSelector(params);
    // The chosen kinds are copied before the reset. An empty set after OK still overwrites the
    // caller's kinds, and the result is then false.
    if (ok) optimizerParams.kinds = form->selection.kinds;
    ok = ok && !optimizerParams.kinds.empty();
    form->reset();
    return ok;
}

bool MoOpenAnimationLengthScalerDialog(MoProject* project, std::vector<MoProjectItem*>& selection,
                                       MoAnimationLengthScalerParams& scalerParams) {
    TAnimationLengthScaler* form = instance(AnimationLengthScaler);
    form->reset();
    form->init(project, scalerParams);
    MoAnimationSelectorParams params = toolParams(project, u"AnimeLengthScalerTitle", form->TopLayout, selection);
    params.includeSetup = false;
    params.onClose = [form](int result) { form->onClose(result); };
    bool ok = MoOpenAnimationSelector(params);
    if (ok) scalerParams = form->params;
    form->reset();
    // Tested after a cancel too, where the result is false in any case. After OK with 100 the
    // caller's params are already written, yet false tells it there is nothing to scale; OK with
    // 50 returns true.
    if (scalerParams.scaleFactor == 100.0f) return false;
    return ok;
}
