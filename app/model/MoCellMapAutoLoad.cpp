#include "app/model/MoCellMapAutoLoad.h"

#include "app/foundation/MoMessage.h"
#include "app/settings/MoOptions.h"

bool MoQueryCellMapAutoLoad(const UnicodeString& shownPath) {
    if (gOptions && gOptions->cellMapAutoLoad) return true;
    const int answer = MoShowMessageDirect_(u"Message_QueryCellMapAutoLoad", MoMsgDlgType::Confirmation,
                                            MoMsgDlgBtn::Yes | MoMsgDlgBtn::No,
                                            MoMsgDlgBtn::Yes, {shownPath});
    return answer == MoQueryResult::Yes;
}
