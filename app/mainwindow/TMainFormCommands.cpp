// The enabled state of the commands that follow an open project and the
// main window's use.
#include "app/mainwindow/TMainForm.h"

#include "app/commands/MoCommandDispatcher.h"
#include "app/editing/MoAnimeNavigation.h"
#include "app/editing/MoController.h"
#include "app/foundation/MoShellHost.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/views/source/TObjectListFloating.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <initializer_list>
#include <memory>

namespace {

// Sets the enabled state of the shell's commands in one pass, from one flag and the current state
// of the project, player and navigation. UpdateCommandStates sends groups of command names through
// setEnabled. Most groups follow "enabled and a project is open"; the layout and window commands
// follow the flag alone. The menu for hidden tools works from the pane records instead: it turns
// the buttons that tool bar fitting has put aside into menu items that run the same handlers.
void setEnabled(std::initializer_list<const char16_t*> commands, bool enabled) {
    for (const char16_t* command : commands) gGxGuiShell->SetCommandEnabled(command, enabled, false);
}

} // namespace

void TMainForm::UpdateCommandStates(bool enable) {
    if (!gGxGuiShell) return;
    MoProject* project = gController.getProject();
    // Being true implies that project is not null. The conditions below test P first, so the
    // project is dereferenced only when there is one.
    const bool P = enable && project;
    gGxGuiShell->RestoreMainWindow(enable);
    // Lives until the function returns, so its scope covers all the state changes below.
    MoAvoidMenuFlickerSection flicker;

    setEnabled({u"SaveProject", u"Save", u"SaveAs", u"SaveAll"}, P);
    gController.RefreshUndoRedoCommand(P);
    setEnabled({u"Cut", u"Copy", u"Paste", u"Delete", u"SelectAll"}, P);
    setEnabled({u"ResizeAnimation", u"OptimizeKey", u"ChangeCellmapReference", u"ChangeCellmapReferenceSelected",
                u"ScaleAnimationLength"},
               P);
    setEnabled({u"PartToggleVisibility", u"PartToggleExcludeVisibility", u"ToggleSelectedPartsVisibility",
                u"ToggleSelectedPartsVisibilityWithChildren", u"PartToggleAllVisibility"},
               P);
    setEnabled({u"LockPart", u"ToggleSelectedPartsLock", u"ToggleSelectedPartsLockWithChildren", u"UnlockAllParts",
                u"OptimizeKeyInParts"},
               P);
    setEnabled({u"NewAnimationFile", u"NewCellMapFile"}, P);
    setEnabled({u"NewEffectFile"}, P && project->supportsFeature(u"effect"));
    setEnabled({u"AddFile", u"ProjectOptions", u"CloseProject", u"Import", u"Export", u"ExportAll",
                u"ExportProjectWithVersion", u"ConvertDeprecatedFeatures"},
               P);
    // Setup mode is asked once; the navigation commands keep their state in it.
    if (gController.IsModeSetup()) {
        // These stay off in setup mode even with a project open.
        setEnabled({u"AnimeGotoTopFrame", u"AnimeStepBack", u"AnimeStop", u"AnimePlay", u"AnimeStepForward",
                    u"AnimeGotoBottomFrame", u"AnimeToggleLoop", u"MakeSpriteSheet"},
                   false);
    } else {
        setEnabled({u"MakeSpriteSheet", u"AnimeGotoTopFrame"}, P);
        setEnabled({u"AnimeMoveToPrevLabel"}, P && MoAnimeNavigation::AnimationHasPrevLabel());
        setEnabled({u"AnimeMoveToPrevKey", u"AnimeStepBack", u"AnimeTogglePlayState", u"AnimeStop", u"AnimePlay",
                    u"AnimeStepForward", u"AnimeMoveToNextKey"},
                   P);
        setEnabled({u"AnimeMoveToNextLabel"}, P && MoAnimeNavigation::AnimationHasNextLabel());
        setEnabled({u"AnimeGotoBottomFrame", u"AnimeToggleLoop"}, P);
    }
    // Depends on the player having an animation loaded, not on P. Without a player the command is
    // left as it was.
    if (MoAnimePlayer::exists()) setEnabled({u"RenderAll"}, MoAnimePlayer::instance()->anime() != nullptr);
    // Window layouts and panes can be used without a project, so these two groups follow enable
    // alone.
    setEnabled({u"SaveLayout1", u"SaveLayout2", u"SaveLayout3", u"RestoreLayout0", u"RestoreLayout1",
                u"RestoreLayout2", u"RestoreLayout3"},
               enable);
    setEnabled({u"ShowSourceList", u"ShowObjectList", u"ShowSourceObject", u"ShowLayout", u"ShowFrameControl",
                u"ShowLayoutInfo", u"ShowAttribute", u"ShowCurveEditor", u"ShowUserDataEditor", u"ShowPreview",
                u"ToggleFullScreen", u"MultiAnimation"},
               enable);
    if (ObjectListFloating) ObjectListFloating->UpdateListModeCommand();
    setEnabled({u"AddMaskPartsWithSelectedCells"}, P && project->supportsFeature(u"mask"));
    // Must stay last: the calls above would otherwise enable again what this one disables.
    MoCommandDispatcher::DisableCommandsMissingOperations();
}

void TMainForm::ShowHiddenToolsButtonMouseDown(TObject* Sender, TMouseButton, TShiftState, float, float) {
    auto* sender = dynamic_cast<TFmxObject*>(Sender);
    if (!sender || !gGxGuiShell) return;
    const UnicodeString paneName = sender->TagString();
    const MoPaneInfo* pane = FindPane(paneName);
    // The record must carry the very name the button is tagged with. The empty check keeps an
    // untagged button from matching a record that has no name.
    if (!pane || pane->name.IsEmpty() || pane->name != paneName) return;
    // The menu owns its items, so freeing it frees them too. This happens on return, after the
    // popup call.
    std::unique_ptr<TMenuBar, void (*)(TMenuBar*)> menu(new TMenuBar(this), [](TMenuBar* bar) { bar->Free(); });
    for (TControl* button : pane->hiddenToolButtons) {
        auto* item = new TMenuItem(menu.get());
        item->SetTagString(button->TagString());
        // The item takes over both handler and tag string, so a handler that reads its sender's
        // tag finds the same value as from the button.
        item->OnClick = button->OnClick;
        // A button in a disabled header is as unusable as a disabled one.
        item->SetEnabled(button->AbsoluteEnabled());
        // A pressed speed button appears as a checked item; other kinds of button leave the check
        // mark alone.
        if (auto* speed = dynamic_cast<TSpeedButton*>(button)) item->SetIsChecked(speed->IsPressed());
        if (auto* def = dynamic_cast<GxToolBarItemDef*>(button->TagObject())) item->SetText(def->text);
        menu->AddObject(item);
    }
    gGxGuiShell->ShowPopupMenu(menu.get(), nullptr, 0);
}
