// The enabled states of the part functions and the animation-level
// commands that follow the timeline's selection.

#include "app/views/timeline/TFrameControlFloating.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoPartCommandRules.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimePlayer.h"

namespace {

// A null shell is accepted and ignored, so callers here can pass on the result of MoGetShellHost()
// without testing it.
void setEnabled(MoShellHost* shell, const char16_t* command, bool enabled) {
    if (shell) shell->SetCommandEnabled(command, enabled, false);
}

// A name absent from the map counts as false, so its command ends up disabled.
bool flag(const std::map<std::string, bool>& flags, const char* name) {
    const auto it = flags.find(name);
    return it != flags.end() && it->second;
}

}  // namespace

void TFrameControlFloating::FrameControlFucntionButtonShow(MoPart* part) {
    if (!part) return;
    MoAvoidMenuFlickerSection section;
    MoShellHost* shell = MoGetShellHost();
    MoPart* parent = part->parentPart();
    // AddPart and AddEmitterPart follow the rules of the part's parent; a part without a parent is
    // judged by its own.
    std::map<std::string, bool> flags = enablePartFunction(parent ? parent : part);
    setEnabled(shell, u"AddPart", flag(flags, "AddPart"));
    setEnabled(shell, u"AddEmitterPart", flag(flags, "AddEmitterPart"));
    // This replaces the whole map, so the two flags taken from the parent must be read before it.
    flags = enablePartFunction(part);
    setEnabled(shell, u"AddJointPart", flag(flags, "AddJointPart"));
    setEnabled(shell, u"AddBonePart", flag(flags, "AddBonePart"));
    // The rule alone is not enough here: the part must also refer to an animation, or there is
    // nothing to jump to.
    setEnabled(shell, u"JumpToSourceAnime", flag(flags, "JumpToSourceAnime") && part->getRefAnime_());
    setEnabled(shell, u"DeletePart", flag(flags, "DeletePart"));
    setEnabled(shell, u"DuplicatePart", flag(flags, "DuplicatePart"));
    setEnabled(shell, u"PastePart", flag(flags, "PastePart"));
    setEnabled(shell, u"AddConstPart", flag(flags, "AddConstPart"));
    setEnabled(shell, u"AddBonePointPart", flag(flags, "AddBonePointPart"));
    setEnabled(shell, u"AddCameraPart", flag(flags, "AddCameraPart"));
}

void TFrameControlFloating::refreshPartCommands() {
    MoAvoidMenuFlickerSection section;
    MoShellHost* shell = MoGetShellHost();
    // Without a project the part commands keep their last state and only ReturnTopParentAnime is
    // updated.
    if (MoProject* project = gController.getProject()) {
        std::vector<MoPart*> parts;
        GetTreeParts(parts);
        // The rules are asked about one part at a time, so an empty or multiple selection turns
        // the listed commands off instead.
        if (parts.size() == 1) {
            FrameControlFucntionButtonShow(parts.front());
        } else {
            for (const char16_t* command :
                 {u"JumpToSourceAnime", u"AddPart", u"AddEmitterPart", u"AddJointPart", u"AddBonePart", u"AddCameraPart"})
                setEnabled(shell, command, false);
        }
        // The feature checks only ever disable, and must come after the selection step, which
        // could otherwise enable the same commands again.
        if (!project->supportsFeature(u"effect")) setEnabled(shell, u"AddEmitterPart", false);
        if (!project->supportsFeature(u"bone"))
            for (const char16_t* command : {u"AddBonePart", u"AddConstPart", u"AddBonePointPart", u"AddJointPart"})
                setEnabled(shell, command, false);
    }
    setEnabled(shell, u"ReturnTopParentAnime", jumpOpen());
}

// Turns the selection's commands off without looking at the selection. Run after
// refreshPartCommands, it leaves the add commands disabled until that method runs again.
void TFrameControlFloating::updateAnimeCommands() {
    MoShellHost* shell = MoGetShellHost();
    if (!shell) return;
    MoAnimePlayer* player = MoAnimePlayer::instance();
    shell->SetCommandChecked(u"AnimeToggleLoop", player && player->loop);
    setEnabled(shell, u"JumpToSourceAnime", false);
    setEnabled(shell, u"ReturnTopParentAnime", jumpOpen());
    for (const char16_t* command : {u"AddPart", u"AddEmitterPart", u"AddJointPart", u"AddBonePart", u"AddCameraPart"})
        setEnabled(shell, command, false);
    // The setup mode toggle needs a current animation that is not a sequence.
    const MoAnime* current = gController.getAnimation_();
    setEnabled(shell, u"LoToggleSetupMode", current && !current->isSequenceAnime);
}
