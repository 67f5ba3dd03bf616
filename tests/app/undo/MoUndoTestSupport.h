#pragma once
// What the undo tests of every floor share: a command that logs its steps,
// a view sink that counts its passes, an item that owns an undo buffer and
// the fixture that installs them with undo recording on.

#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoBufferOwner.h"
#include "app/undo/MoUndoCommand.h"
#include "app/undo/MoUndoRecording.h"
#include "app/undo/MoViewSink.h"
#include "tests/platform/os/MoBeepCounter.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Appends +id on perform and -id on revert to a shared log; each step asks
// for the animation views.
class MoLogCommand : public MoUndoCommand {
public:
    MoLogCommand(std::vector<int>& log, int id, bool* destroyed = nullptr);
    ~MoLogCommand() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

private:
    std::vector<int>& log_;
    int id_;
    bool* destroyed_;
};

// The passes of the undo buffers, counted; commands capture no selection.
class MoCountingViewSink : public MoViewSink {
public:
    void updateViews(const MoViewUpdateRequests& requests) override;
    void respondChangeRequests(const MoViewUpdateRequests& requests) override;
    void restoreContext(const MoUndoContext& context) override;

    int viewPasses = 0;
    int animationRefreshes = 0;
    int selectionPasses = 0;
    int restores = 0;
};

// An item as loaded: its own undo buffer and not modified.
class MoUndoTestDocument final : public MoUndoBufferOwner {
public:
    // A capacity of 0 takes the preference, as the program's documents do.
    explicit MoUndoTestDocument(int capacity = 0);
    bool isModified() const override { return modified; }
    void setDirty(bool newModified) override { modified = newModified; }
    MoUndoBuffer& buffer() { return buffer_; }

    bool modified = false;

private:
    MoUndoBuffer buffer_;
};

// The beeps counted, the counting sink installed and undo recording on for
// each test; no undo group stays open after it.
class MoUndoBufferTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MoInstalledBeepCounter beeper;
    MoCountingViewSink sink;
    std::vector<int> log;

private:
    MoViewSink* previousSink_ = nullptr;
    std::optional<MoUndoRecordingGuard> recording_;
};
