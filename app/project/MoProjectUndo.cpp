// The project's own undoable changes: the cell-tag list and the whole
// settings record.
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/undo/MoUndoCommand.h"

namespace {

// The cell map the editor shows: the current project's current one.
MoCellMap* shownCellMap() {
    const MoProject* current = MoProject::of(MoCurrentProject());
    return current ? current->currentCellMap_ : nullptr;
}

// Keeps the complete old and new lists, so performing and reverting are plain assignments that can
// be repeated. The old list is read in the constructor: create the command before changing the
// tags, or reverting restores the wrong list.
class CellTagChangeUndo : public MoUndoCommand {
public:
    CellTagChangeUndo(MoProject* project, std::vector<MoTag> newTags)
        : project_(project), cellMap_(shownCellMap()), oldTags_(project->settings_.cellTags),
          newTags_(std::move(newTags)) {}

    void onPerform() override { project_->settings_.cellTags = newTags_; }
    void onRevert() override { project_->settings_.cellTags = oldTags_; }
    // The shown cell map's cells show their tags.
    void onUpdate() override {
        if (cellMap_)
            for (MoCell* cell : cellMap_->cellList) requestUpdateCell(cell);
        requestUpdateCellTagList(&project_->settings_.cellTags);
    }

private:
    MoProject* project_;
    // The cell map shown when the change was made.
    MoCellMap* cellMap_;
    std::vector<MoTag> oldTags_;
    std::vector<MoTag> newTags_;
};

// Swaps the settings as one record, so a caller must start from a copy of the current settings and
// change what it needs; other fields would be overwritten too.
class ChangeProjectSettingsUndo : public MoUndoCommand {
public:
    ChangeProjectSettingsUndo(MoProject* project, const MoProjectSettings& newSettings)
        : project_(project), newSettings_(newSettings), oldSettings_(project->settings_) {}

    void onPerform() override {
        project_->setDirty(true);
        project_->settings_ = newSettings_;
    }
    void onRevert() override {
        // Reverting is a change as well: the file may already hold the new settings.
        project_->setDirty(true);
        project_->settings_ = oldSettings_;
    }
    void onUpdate() override {
        // The support tables and image limits are derived from settings_, so they are refreshed
        // after the record has been switched, and before the display is asked to update.
        project_->updatePlayerSupport();
        project_->settings_.applyImageLoadLimits();
        requestUpdateProjectSettings();
    }

private:
    MoProject* project_;
    MoProjectSettings newSettings_;
    MoProjectSettings oldSettings_;
};

} // namespace

// Only builds the command; the tags change when it is performed.
MoUndoCommand* MoProject::createCellTagChangeUndo(const std::vector<MoTag>& newTags) {
    return new CellTagChangeUndo(this, newTags);
}

MoUndoCommand* MoProject::createChangeProjectSettingsUndo(const MoProjectSettings& settings) {
    return new ChangeProjectSettingsUndo(this, settings);
}
