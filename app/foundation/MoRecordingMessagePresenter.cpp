/*
 * Records each request, then tries queued presses until one closes the box, falling back to the
 * preset answer.
 */
#include "app/foundation/MoRecordingMessagePresenter.h"

MoRecordingMessagePresenter::MoRecordingMessagePresenter(int answer)
    : answer_(answer), previous_(MoSetMessagePresenter(this)) {}

// Restores unconditionally, so nested presenters must be destroyed in reverse order of creation.
MoRecordingMessagePresenter::~MoRecordingMessagePresenter() { MoSetMessagePresenter(previous_); }

int MoRecordingMessagePresenter::present(const MoMessageRequest& request, MoMsgDlgHandler* handler) {
    requests_.push_back(request);
    while (!presses_.empty()) {
        MoMsgDlgBtn pressed = presses_.front();
        presses_.pop_front();
        // Without a handler the first press closes the box.
        bool closes = !handler || (*handler)(pressed);
        if (handler) handlerAnswers_.push_back(closes);
        if (closes) return MoQueryResultOf(pressed);
    }
    return answer_;
}
