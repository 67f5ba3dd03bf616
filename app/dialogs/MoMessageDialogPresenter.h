#pragma once
// The presenter the program installs once its own message dialog exists:
// boxes for the own dialog are shown by gMessageDialog, every other box
// (the system's standard dialog, or any box before the dialog is made) by
// the presenter that was installed before. Installed for its lifetime.

#include "app/foundation/MoMessage.h"

class MoMessageDialogPresenter final : public MoMessagePresenter {
public:
    MoMessageDialogPresenter();
    ~MoMessageDialogPresenter() override;
    MoMessageDialogPresenter(const MoMessageDialogPresenter&) = delete;
    MoMessageDialogPresenter& operator=(const MoMessageDialogPresenter&) = delete;

    int present(const MoMessageRequest& request, MoMsgDlgHandler* handler) override;

private:
    MoMessagePresenter* previous_;
};
