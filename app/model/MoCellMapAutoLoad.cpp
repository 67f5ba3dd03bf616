#include "app/model/MoCellMapAutoLoad.h"

#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPreferences.h"

bool MoQueryCellMapAutoLoad(const UnicodeString& shownPath) {
    if (MoPreferredCellMapAutoLoad()) return true;
    const int answer = MoShowMessageDirect_(u"Message_QueryCellMapAutoLoad", MoMsgDlgType::Confirmation,
                                            MoMsgDlgBtn::Yes | MoMsgDlgBtn::No,
                                            MoMsgDlgBtn::Yes, {shownPath});
    return answer == MoQueryResult::Yes;
}
