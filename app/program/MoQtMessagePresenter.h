#pragma once
// The interactive presenter of message boxes: a Qt message box, until the
// program's own dialog form takes over.

#include "app/foundation/MoMessage.h"

class MoQtMessagePresenter final : public MoMessagePresenter {
public:
    int present(const MoMessageRequest& request, MoMsgDlgHandler* handler) override;
};
