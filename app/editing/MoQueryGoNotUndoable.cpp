/*
 * Asks before a step that cannot be undone and remembers a wish not to be asked again.
 */
#include "app/editing/MoQueryGoNotUndoable.h"

#include "app/foundation/MoMessage.h"
#include "app/foundation/MoStringTable.h"
#include "app/settings/MoOptions.h"

bool MoQueryGoNotUndoableCommand() {
    bool unused = false;
    // Without options the check box writes to a local, so the question comes up each time.
    bool& dontAsk = gOptions ? gOptions->dontQueryGoNotUndoableCommand : unused;
    if (dontAsk) return true;
    const bool before = dontAsk;
    MoSetNextMessageCheckBox(formatStringTableText(u"DoNotShowThisMessageAgain"), &dontAsk);
    const int answer = showMessage(MoMessageId::QueryCannotBeUndone, {gMoNoArgsId});
    if (gOptions && dontAsk != before) gOptions->saveToFile();
    return answer == MoQueryResult::Yes;
}
