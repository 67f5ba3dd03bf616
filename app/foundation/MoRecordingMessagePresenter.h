#pragma once
// A presenter that shows nothing: it records every message box and answers
// with preset results. Installed for its lifetime (tests, batch tools).

#include "app/foundation/MoMessage.h"

#include <deque>
#include <vector>

class MoRecordingMessagePresenter final : public MoMessagePresenter {
public:
    // Answers every box with `answer` once the queued answers are used up.
    explicit MoRecordingMessagePresenter(int answer = MoQueryResult::Cancel);
    ~MoRecordingMessagePresenter() override;
    MoRecordingMessagePresenter(const MoRecordingMessagePresenter&) = delete;
    MoRecordingMessagePresenter& operator=(const MoRecordingMessagePresenter&) = delete;

    // Answers for the next boxes, in order: the button to press. A handler
    // that keeps the box open is asked again with the next queued button.
    void queuePress(MoMsgDlgBtn button) { presses_.push_back(button); }

    int present(const MoMessageRequest& request, MoMsgDlgHandler* handler) override;

    const std::vector<MoMessageRequest>& requests() const { return requests_; }
    // What the handler answered for each press it was asked about.
    const std::vector<bool>& handlerAnswers() const { return handlerAnswers_; }

private:
    int answer_;
    std::deque<MoMsgDlgBtn> presses_;
    std::vector<MoMessageRequest> requests_;
    std::vector<bool> handlerAnswers_;
    MoMessagePresenter* previous_;
};
