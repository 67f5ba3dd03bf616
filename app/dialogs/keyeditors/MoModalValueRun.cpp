#include "app/dialogs/keyeditors/MoModalValueRun.h"

#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Forms.h"

void MoModalRunRecording::silence() {
    if (!silence_) silence_.emplace();
}

void MoModalRunRecording::end() { silence_.reset(); }

int MoRunModalValueEditor(TCommonCustomForm* editor, MoModalRunRecording& recording) {
    // An editor destroyed during its run ended the run with itself.
    struct RunEnd {
        TComponentRef<TCommonCustomForm> editor;
        MoModalRunRecording& recording;
        ~RunEnd() {
            if (editor.Get()) recording.end();
        }
    } runEnd{TComponentRef<TCommonCustomForm>(editor), recording};
    return MoShowModal(editor);
}
