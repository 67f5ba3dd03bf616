/*
 * Answers from the stored preference when it is on, and otherwise puts a Yes/No question to the
 * user, whose check box can switch that preference on for later calls.
 */
#include "app/model/MoCellMapAutoLoad.h"

#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoPreferences.h"
#include "app/foundation/MoStringTable.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoDocumentOwner.h"

bool MoQueryCellMapAutoLoad(const UnicodeString& path) {
    if (MoPreferredCellMapAutoLoad()) return true;
    bool autoLoad = false;
    // Must come before the dialog: the box is attached to the next message, and the local flag is
    // read once that returns.
    MoSetNextMessageCheckBox(formatStringTableText(u"env.project.cellMapAutoLoad"), &autoLoad);
    UnicodeString shown = path;
    if (!MoPath::isAbsolute(shown))
        if (const MoDocumentOwner* project = MoCurrentProject())
            shown = MoPath::makeAbsolute(project->getBaseDirectory(MoBaseDirType::cellMap), shown);
    const int answer = MoShowMessageDirect_(u"Message_QueryCellMapAutoLoad", MoMsgDlgType::Confirmation,
                                            MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes, {shown});
    if (autoLoad) MoSetPreferredCellMapAutoLoad(true);
    return answer == MoQueryResult::Yes;
}
