#pragma once
// The signal list: a floating tool window showing the commands of the
// signal key ("SIGN") of the current part exactly at the current frame, one
// row each with its on/off box. Add, edit (the signal edit dialog), remove,
// move and the boxes change the shown value and commit it at once as one key
// edit request, so every change is one undo step. It follows the editing
// context as the other key tool windows do (MoToolWindow), carries its
// layout record's zoom flag, and lives from the main window's start to its
// end (gSignalEditor).

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoToolWindowHost.h"
#include "app/editors/toolwindows/MoToolWindow.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/model/MoSignalAttr.h"

class MoSignalEditorWindowSettings;
class TButton;
class TCanvas;
class TGroupBox;
class TLayout;
class TListBox;
class TRectangle;

class TMoSignalEditor : public MoToolWindow, public MoToolWindowHost {
    MO_DECLARE_CLASS(TMoSignalEditor)
public:
    // ---- MoToolWindowHost
    void onChangeProject(MoProject* project) override { OnChangeProject(project); }
    void onChangeAnimation(MoAnime* anime) override { OnChangeAnimation(anime); }
    void onChangePart(MoPart* part) override { OnChangePart(part); }
    void onChangeTime(int frame) override { OnChangeTime(frame); }
    void onUpdate() override { OnUpdate(); }

    explicit TMoSignalEditor(TComponent* owner);
    ~TMoSignalEditor() override;

    // ---- placement in a workspace layout (Get- and SetWindowSettings:
    // MoModelessToolWindow; the zoom flag is only carried). Back to hidden at 140, 140, 560 × 240.
    void ResetWindowSettings();

    // Reads the key into the shown value and refreshes the rows.
    void update() override;
    // Sends the shown value as one key edit request when an edit waits.
    void changeValue();
    // The captions from the UI texts.
    void rebuild();

    // The shown value: the key's commands, or none.
    const MoSignalAttr& shownValue() const { return signalValue; }

    // Form resource fields.
    TRectangle* Background = nullptr;
    TLayout* Layout1 = nullptr;
    TLayout* Layout2 = nullptr;
    TButton* ButtonAddSignal = nullptr;
    TButton* ButtonEditSignal = nullptr;
    TButton* ButtonRemoveSignal = nullptr;
    TButton* ButtonMoveUp = nullptr;
    TButton* ButtonMoveDown = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TListBox* ListBoxSignal = nullptr;

    void ButtonAddSignalClick(TObject* sender);
    void ButtonEditSignalClick(TObject* sender);
    void ButtonRemoveSignalClick(TObject* sender);
    void ButtonMoveUpClick(TObject* sender);
    void ButtonMoveDownClick(TObject* sender);
    void ListBoxSignalChangeCheck(TObject* sender);
    void ListBoxSignalDblClick(TObject* sender);
    // A press on a row's box selects the row first: the box then toggles
    // the command it shows.
    void ListBoxSignalMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void ListBoxSignalPainting(TObject* sender, TCanvas* canvas, const TRectF& rect);

protected:
    // A pending edit goes to the key it was made for.
    void OnBeforeChange() override { changeValue(); }

private:
    // Runs the signal edit dialog on the command; true with it edited on OK.
    bool editCommand(MoSignalCommand& command);
    void moveSelected(int step);
    int selectedRow() const;

    MoSignalAttr signalValue;
    bool updating = false;
    bool changed = false;
    int nextSelection = -1;
    // Last: the window leaves its global and its slot before the rest of it goes.
    MoInstancePointer<TMoSignalEditor> instance_;
    MoHostRegistration<&MoControllerHosts::signalEditor> hostRegistration_;
};

// The window from its construction to its destruction, else null.
extern TMoSignalEditor* gSignalEditor;
