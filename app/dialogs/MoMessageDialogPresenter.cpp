/*
 * The constructor swaps this presenter in and keeps the one it replaced; the destructor puts that
 * one back, so nested presenters must be destroyed in reverse order of construction.
 */
#include "app/dialogs/MoMessageDialogPresenter.h"

#include "app/dialogs/MoMessageDialog.h"

MoMessageDialogPresenter::MoMessageDialogPresenter() : previous_(MoSetMessagePresenter(this)) {}

MoMessageDialogPresenter::~MoMessageDialogPresenter() { MoSetMessagePresenter(previous_); }

int MoMessageDialogPresenter::present(const MoMessageRequest& request, MoMsgDlgHandler* handler) {
    if (request.route == MoMessageRoute::OwnDialog && gMessageDialog)
        return gMessageDialog->ShowRequest(request, handler);
    return previous_ ? previous_->present(request, handler) : MoQueryResult::Cancel;
}
