/*
 * Decides whether a cell map is loaded without asking: yes at once when the option is on,
 * otherwise by a question whose check box can switch the option on.
 */
#include "app/shell/MoCellMapAutoLoad.h"

#include "app/editing/MoController.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoProject.h"
#include "app/settings/MoOptions.h"

bool MoQueryCellMapAutoLoad(const UnicodeString& path) {
    bool unused = false;
    // Without options the check box writes to a local, and the tick is forgotten on return.
    bool& autoLoad = gOptions ? gOptions->cellMapAutoLoad : unused;
    if (autoLoad) return true;
    const bool before = autoLoad;
    MoSetNextMessageCheckBox(formatStringTableText(u"env.project.cellMapAutoLoad"), &autoLoad);
    UnicodeString shown = path;
    if (!MoPath::isAbsolute(shown))
        if (const MoProject* project = gController.getProject())
            shown = MoPath::makeAbsolute(project->getBaseDirectory(MoBaseDirType::cellMap), shown);
    const int answer = MoShowMessageDirect_(u"Message_QueryCellMapAutoLoad", MoMsgDlgType::Confirmation,
                                            MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes, {shown});
    // The tick is saved whichever button was pressed, so No can still switch the option on.
    if (gOptions && autoLoad != before) gOptions->saveToFile();
    return answer == MoQueryResult::Yes;
}
