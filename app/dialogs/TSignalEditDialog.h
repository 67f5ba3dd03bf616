#pragma once
// The modal editor of one signal command: the command chosen among those
// the signal settings (gSignal) define, one row per parameter of its value
// set (a popup of the list's names, an integer or a decimal input), and a
// note. It works on a copy (SetCommand, then MoShowModal, then GetCommand
// after OK); closing by any way writes the copy, which the caller reads only
// after OK. It validates nothing and never touches a key.

#include "app/model/MoSignalAttr.h"
#include "app/shell/MoDialog.h"
#include "platform/ui/StdCtrls.h"

#include <map>

class MoSignalCommandSettings;
class TButton;
class TEdit;
class TFlowLayout;
class TMemo;
class TPopupBox;
class TRectangle;
class TVertScrollBox;

class TSignalEditDialog : public MoDialog {
    MO_DECLARE_CLASS(TSignalEditDialog)
public:
    // One parameter: a group box captioned with the parameter's name holding
    // the editor its type takes (none for type none).
    class ParamListItem : public TGroupBox {
    public:
        static constexpr float kHeight = 48;

        ParamListItem(TComponent* owner, MoSignalParamType type);

        // Places the row at index × 48 in the scroll box.
        void SetIndex(int index);
        void SetParamId(UnicodeString id) { paramId = std::move(id); }
        // Index rows only: the names of that list's items, the first chosen.
        void SetListId(UnicodeString id);
        // Shows a stored value; a value of another type is ignored.
        void SetParam(const MoSignalParam& param);
        // The row's value: its id and type, the value read from the editor.
        MoSignalParam GetParam() const;

        TPopupBox* popup() const;
        TEdit* edit() const;

        TControl* editor = nullptr;
        MoSignalParamType type;
        int index = 0;
        UnicodeString paramId;
        UnicodeString listId;
    };

    explicit TSignalEditDialog(TComponent* owner);

    void SetCommand(const MoSignalCommand& command) { signalCommand = command; }
    MoSignalCommand& GetCommand() { return signalCommand; }

    // The definition at the popup's position; null when none is chosen.
    const MoSignalCommandSettings* GetSelectedCommandSettings() const;
    void RefreshParamList();
    void ApplyToParamList();
    void ApplyFromParamList();

    // Form resource fields.
    TRectangle* Background = nullptr;
    TGroupBox* GroupBoxCommand = nullptr;
    TPopupBox* ComboBoxCommand = nullptr;
    TGroupBox* GroupBoxParams = nullptr;
    TVertScrollBox* VertScrollBox1 = nullptr;
    TGroupBox* GroupBoxMemo = nullptr;
    TMemo* MemoMemo = nullptr;
    TFlowLayout* FlowLayout1 = nullptr;
    TButton* ButtonOK = nullptr;
    TButton* ButtonCancel = nullptr;

    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void ButtonOKClick(TObject* sender);
    void ComboBoxCommandChange(TObject* sender);

    // The rows shown, by parameter id (ordinal order); the scroll box owns them.
    std::map<UnicodeString, ParamListItem*> paramRows;

private:
    MoSignalCommand signalCommand;
    // FormShow chooses the command itself.
    bool showing_ = false;
};
