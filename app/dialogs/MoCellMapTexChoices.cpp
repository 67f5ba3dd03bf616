/*
 * Maps stored texture modes to positions in fixed lists and writes a chosen set of modes into a
 * cell map. The list order defines the indices, so an index is only meaningful against the same
 * list. Applying a choice writes the fields, marks the map modified and then refreshes the views,
 * in that order.
 */
#include "app/dialogs/MoCellMapTexChoices.h"

#include "app/dialogs/MoValueListPopup.h"
#include "app/editing/MoProjectFileSupport.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/model/MoCellMap.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"

namespace {

template <class T>
int offeredIndex(const std::vector<T>& offered, T value) {
    // A missing value gives a negative index, which becomes 0: an unknown wrap mode shows as
    // clamp, an unknown filter mode as nearest.
    const int index = indexInValueList(offered, value);
    return index < 0 ? 0 : index;
}

}  // namespace

const std::vector<MoTexWrapMode>& MoOfferedWrapModes() {
    static const std::vector<MoTexWrapMode> modes{MoTexWrapMode::clamp, MoTexWrapMode::repeat, MoTexWrapMode::mirror};
    return modes;
}

const std::vector<MoTexFilterMode>& MoOfferedFilterModes() {
    static const std::vector<MoTexFilterMode> modes{MoTexFilterMode::nearest, MoTexFilterMode::linear};
    return modes;
}

int MoOfferedWrapModeIndex(MoTexWrapMode mode) { return offeredIndex(MoOfferedWrapModes(), mode); }

int MoOfferedFilterModeIndex(MoTexFilterMode mode) { return offeredIndex(MoOfferedFilterModes(), mode); }

void MoApplyCellMapTexChoice(MoCellMap& cellMap, const MoCellMapTexChoice& choice) {
    {
        // The lock covers just the three writes and is released before any view is updated.
        MoGLContextLock lock;
        cellMap.overrideTexSettings = choice.overrideTexSettings;
        cellMap.wrapMode = choice.wrapMode;
        cellMap.filterMode = choice.filterMode;
    }
    // A plain modified flag would be cleared by undoing the map's earlier
    // edits back to its saved state, and the change would go unsaved.
    if (MoUndoBuffer* buffer = cellMap.undoBuffer()) buffer->markModified();
    else cellMap.setDirty(true);
    MoUndoCommand::requestUpdateProjectItem(&cellMap);
    MoUndoCommand::requestUpdateProjectModified();
    MoRunViewPasses();
    // Asks for a player first, so that none is needed for the change to apply.
    if (MoAnimePlayer::exists()) MoAnimePlayer::instance()->requestRedraw();
}
