/*
 * Logs command steps as signed numbers and counts view passes; the fixture installs the counting
 * sink before each test and puts back the one it found.
 */
#include "tests/app/undo/MoUndoTestSupport.h"

#include "app/undo/MoUndoRecording.h"

MoLogCommand::MoLogCommand(std::vector<int>& log, int id, bool* destroyed)
    : log_(log), id_(id), destroyed_(destroyed) {}

MoLogCommand::~MoLogCommand() {
    if (destroyed_) *destroyed_ = true;
}

void MoLogCommand::onPerform() { log_.push_back(id_); }

void MoLogCommand::onRevert() { log_.push_back(-id_); }

void MoLogCommand::onUpdate() { requestUpdateAnimationViews(0); }

void MoCountingViewSink::updateViews(const MoViewUpdateRequests& requests) {
    ++viewPasses;
    if (requests.updateAnimationViews) ++animationRefreshes;
}

void MoCountingViewSink::respondChangeRequests(const MoViewUpdateRequests&) { ++selectionPasses; }

void MoCountingViewSink::restoreContext(const MoUndoContext&) { ++restores; }

MoUndoTestDocument::MoUndoTestDocument(int capacity) : buffer_(this, capacity) {}

void MoUndoBufferTest::SetUp() {
    previousSink_ = MoSetViewSink(&sink);
    recording_.emplace(true);
}

void MoUndoBufferTest::TearDown() {
    recording_.reset();
    MoUndoBuffer::resetGroup();
    // The sink is a member of the fixture, so the previous one must be back before the fixture is
    // destroyed.
    MoSetViewSink(previousSink_);
}
