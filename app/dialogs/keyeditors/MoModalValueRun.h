#pragma once
// The undo recording of a modal value editor's run (the colour-blend,
// parts-colour and vertex-offset editors): the run's first commit is
// recorded, the later ones are not, until the run ends. All of it runs on
// the user-interface thread.

#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/undo/MoUndoRecording.h"

#include <optional>

class TCommonCustomForm;

// However a run ends (the window's close, a commit that throws, the window
// destroyed while shown, a modal loop left otherwise) recording is again
// what the run's first commit found: on, or off where the run began inside
// a scope that records nothing.
class MoModalRunRecording {
public:
    MoModalRunRecording() = default;
    ~MoModalRunRecording() { end(); }
    MoModalRunRecording(const MoModalRunRecording&) = delete;
    MoModalRunRecording& operator=(const MoModalRunRecording&) = delete;

    // Runs one commit; after the run's first, recording is off. A commit
    // that throws ends the run's silence before the exception goes on.
    template <class Apply>
    void commit(Apply&& apply) {
        try {
            apply();
        } catch (...) {
            end();
            throw;
        }
        silence();
    }
    bool committedOnce() const { return silence_.has_value(); }
    // Recording as the run's first commit found it (nothing when no commit
    // silenced it).
    void end();

private:
    void silence();
    std::optional<MoUndoRecordingGuard> silence_;
};

// Shows the editor modally (MoShowModal); its run's recording (a member of
// the editor) is ended when the call returns or unwinds. The modal result.
int MoRunModalValueEditor(TCommonCustomForm* editor, MoModalRunRecording& recording);

// One commit of a modal run: the request with the value; without a request
// the key of the kind of the current part at the current frame.
template <class Value>
void MoCommitModalValue(MoModalRunRecording& run, std::optional<MoKeyEditRequest>& request, MoAttributeKind kind,
                        const Value& value) {
    if (!gEditOperations) return;
    run.commit([&] {
        if (request) {
            request->value = MoKeyEditValue(&value);
            gEditOperations->applyKeyEditRequest(*request, true);
        } else {
            gEditOperations->setKeyValue(kind, value, false, nullptr, -1, nullptr, nullptr);
        }
    });
}
