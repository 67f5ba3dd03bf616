#pragma once
// The optimise dialog ("Optimize Cell Map"): the project file or folder of
// projects to read, where the optimised copy goes, and the packing options.
// It edits one option record and nothing else; the command runs the
// optimiser with what it returns. Made per use (MoOpenProjectOptimizeDialog).

#include "app/settings/MoProjectOptimizerOption.h"
#include "app/shell/MoDialog.h"

class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPopupBox;

// Shows a new dialog modally over the parent with the option; true, with
// the option replaced by the dialog's, when it closed with Convert.
bool MoOpenProjectOptimizeDialog(TCommonCustomForm* parent, MoProjectOptimizer::Option& option);

class TProjectOptimizeDialog : public MoDialog {
    MO_DECLARE_CLASS(TProjectOptimizeDialog)
public:
    static constexpr int LIMIT_SIZE_MIN = 256;
    static constexpr int LIMIT_SIZE_MAX = 8192;

    explicit TProjectOptimizeDialog(TComponent* owner);

    // The controls show the option when the form is shown.
    void SetOption(const MoProjectOptimizer::Option& value) { option = value; }
    // Read after the form has closed: the controls' state, whichever button closed it.
    MoProjectOptimizer::Option& GetOption() { return option; }
    void SetInput(const UnicodeString& path);
    void SetOutput(const UnicodeString& path);
    const UnicodeString& GetInput();
    const UnicodeString& GetOutput();

    // The lists' item of a size or padding, and back.
    static int LimitSizeToIndex(int size);
    static int IndexToLimitSize(int index);
    static int PaddingToIndex(int padding);
    static int IndexToPadding(int index);
    // Shows the first problem of the path as a message; false then.
    static bool CheckPath(const UnicodeString& path, bool isOutput);
    // The output proposed for a chosen input: beside the input's folder, in
    // "optimized", under the input folder's own name.
    static UnicodeString ProposeOutput(const UnicodeString& input, bool inputIsFolder);

    // ---- handlers
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void CheckBoxInputIsFolderChange(TObject* sender);
    void ButtonInputBrowseClick(TObject* sender);
    void ButtonOutputBrowseClick(TObject* sender);
    void ButtonOKClick(TObject* sender);

    MoProjectOptimizer::Option option;

    // ---- form resource fields
    TCheckBox* CheckBoxCombineCellMap = nullptr;
    TCheckBox* CheckBoxAdjustSafeSize = nullptr;
    TCheckBox* CheckBoxKeepSquare = nullptr;
    TCheckBox* CheckBoxInputIsFolder = nullptr;
    TCheckBox* CheckBoxProcSubFolders = nullptr;
    TLabel* LabelLimitSize = nullptr;
    TPopupBox* ComboBoxLimitSize = nullptr;
    TLabel* LabelBorderPadding = nullptr;
    TPopupBox* ComboBoxBorderPadding = nullptr;
    TLabel* LabelShapePadding = nullptr;
    TPopupBox* ComboBoxShapePadding = nullptr;
    TGroupBox* GroupBoxInput = nullptr;
    TEdit* TextBoxInput = nullptr;
    TButton* ButtonInputBrowse = nullptr;
    TGroupBox* GroupBoxOutput = nullptr;
    TEdit* TextBoxOutput = nullptr;
    TButton* ButtonOutputBrowse = nullptr;
    TButton* ButtonOK = nullptr;
    TButton* ButtonCancel = nullptr;

private:
    // The folder the choosers start in.
    static UnicodeString startFolder();
};
