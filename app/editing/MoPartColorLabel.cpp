// Colour labels and name colours of parts, each change of any number of
// parts one undo step, and the command that restores a parts selection.
#include "app/editing/MoController.h"

#include "app/model/MoColorLabel.h"
#include "app/editing/MoEditOperations.h"
#include "app/undo/MoUndoCommand.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoPart.h"
#include "app/editing/MoPartEditUndo.h"
#include "app/editing/MoPartOperations.h"
#include "app/model/MoRgba.h"

#include <functional>
#include <utility>

namespace {

// One field of several parts: a modify command per part, in list order.
class MoPartPropertyUndo : public MoUndoCommand {
public:
    // Runs setField on a copy of each part and builds a modify command from the part and its
    // changed copy. The parts themselves stay as they are until onPerform, and setField is not
    // needed after construction.
    MoPartPropertyUndo(std::vector<MoPart*> parts, const std::function<void(MoPart&)>& setField)
        : parts_(std::move(parts)) {
        for (MoPart* part : parts_) {
            MoPart scratch(*part);
            setField(scratch);
            // The modify command makes its own copy of scratch, so a local is enough here.
            modifies_.push_back(MoPartEditUndoFactory::createModifyUndo(part, &scratch));
        }
    }
    ~MoPartPropertyUndo() override {
        for (MoUndoCommand* modify : modifies_) delete modify;
    }
    void onPerform() override {
        for (MoUndoCommand* modify : modifies_) modify->perform();
    }
    // List order works here too: every old state was captured before any command ran, so even a
    // part listed twice goes back to its first state.
    void onRevert() override {
        for (MoUndoCommand* modify : modifies_) modify->revert();
    }

private:
    std::vector<MoPart*> parts_;
    std::vector<MoUndoCommand*> modifies_;   // owned
};

// Makes the recorded parts the timeline selection after it has run.
class MoAddPartsSelectionUndo : public MoUndoCommand {
public:
    // The selection is fixed at construction; each later perform requests this same one, whatever
    // is selected by then.
    MoAddPartsSelectionUndo(const std::vector<MoPart*>& parts, MoPart* active) {
        for (MoPart* part : parts) selection_.selectPart(part);
        selection_.activePart = active;
    }
    // A null active part leaves the current part alone and requests only the selection.
    void onPerform() override {
        if (selection_.activePart) requestChangeCurrentPart(selection_.activePart);
        requestChangeFrameControlSelection(selection_);
    }
    // Undo leaves the selection as it is at that moment.
    void onRevert() override {}

private:
    MoFrameControlSelection selection_;
};

} // namespace

void MoController::SetPartColorLabel(const std::vector<MoPart*>& parts, const UnicodeString& labelName) {
    MoAnimePack* pack = MoCurrentAnimePack();
    if (!pack) return;
    // "None" skips the name lookup and stores 0. A name the lookup does not know returns before
    // any command is made, so it adds no undo step.
    std::uint32_t value = 0;
    if (labelName != u"None") {
        bool found = false;
        value = MoLabelColorValueFromName(labelName, &found);
        if (!found) return;
    }
    MoEditOperations::executeCommand(pack, new MoPartPropertyUndo(parts, [value](MoPart& p) { p.colorLabel = value; }));
}

void MoController::SetPartColorLabel(const std::vector<MoPart*>& parts, const MoRgba<unsigned char>& color) {
    MoAnimePack* pack = MoCurrentAnimePack();
    if (!pack) return;
    // The colour is packed into the same integer field the label names write, so the later of the
    // two calls wins.
    const std::uint32_t value = color.toARGB();
    MoEditOperations::executeCommand(pack, new MoPartPropertyUndo(parts, [value](MoPart& p) { p.colorLabel = value; }));
}

void MoController::SetPartNameColor(const std::vector<MoPart*>& parts, const MoRgba<unsigned char>& color) {
    MoAnimePack* pack = MoCurrentAnimePack();
    if (!pack) return;
    MoEditOperations::executeCommand(pack,
                                     new MoPartPropertyUndo(parts, [color](MoPart& p) { p.partNameColor = color; }));
}

// Only builds the command; the caller has to run it and must expect null for an empty list.
MoUndoCommand* MoController::createAddPartsSelectionUndo(std::vector<MoPart*> parts, MoPart* active) {
    if (parts.empty()) return nullptr;
    return new MoAddPartsSelectionUndo(parts, active);
}
