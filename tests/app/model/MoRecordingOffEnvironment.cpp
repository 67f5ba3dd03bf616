// The model is exercised here below the edit-operations facade, the way the
// undo buffers run it: with undo recording off. Tests that record switch it on.

#include "app/undo/MoUndoRecording.h"

#include <gtest/gtest.h>

namespace {

class RecordingOff : public ::testing::Environment {
public:
    void SetUp() override { MoSetUndoRecording(false); }
};

[[maybe_unused]] ::testing::Environment* const gRecordingOff =
    ::testing::AddGlobalTestEnvironment(new RecordingOff);

} // namespace
