#pragma once
// The vertex offset editor: a modal window with the x and y offsets of the
// four corners of a vertex-deformation key ("VERT"), integers or decimals
// as the project's vertexAnimeFloat says. The attribute panel's launcher
// hands it a copy of the key's value and its request (Open), runs it
// (MoRunModalValueEditor) and applies the request once more afterwards;
// each edit of a box commits at once, the run's first commit with undo,
// the later ones without. What Open writes into the boxes commits nothing.
// One window per program, gVertexAnimeEditor.

#include "app/dialogs/keyeditors/MoModalValueRun.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

#include <array>
#include <optional>

class MoProject;
class MoVertexAnime;
class TButton;
class TEdit;
class TText;

class TMoVertexAnimeEditor : public MoDialog {
    MO_DECLARE_CLASS(TMoVertexAnimeEditor)
public:
    explicit TMoVertexAnimeEditor(TComponent* owner);
    ~TMoVertexAnimeEditor() override;

    // Prepares one modal run on the value (kept by the caller for the run);
    // without a request the commits set the current part's key.
    void Open(MoVertexAnime* value, const MoKeyEditRequest* request);
    // Open, the modal run, and the run's end however it ends.
    void Edit(MoVertexAnime& value, const MoKeyEditRequest& request);
    void Rebuild(MoProject* project);
    void CommitValue();

    // ---- handlers
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ClearButtonClick(TObject* sender);
    void OffsetEditChange(TObject* sender);
    void OffsetEditChangeTracking(TObject* sender);

    // The boxes in the order num1X, num1Y, num2X, num2Y, num3X, num3Y,
    // num4X, num4Y: box i edits corner i / 2, x for even i.
    const std::array<TEdit*, 8>& boxes() const { return boxes_; }
    bool decimalMode() const { return decimal_; }

    // ---- form resource fields
    TText* LtVertexText = nullptr;
    TText* RtVertexText = nullptr;
    TText* LbVertexText = nullptr;
    TText* RbVertexText = nullptr;
    TEdit* num1X = nullptr;
    TEdit* num1Y = nullptr;
    TEdit* num2X = nullptr;
    TEdit* num2Y = nullptr;
    TEdit* num3X = nullptr;
    TEdit* num3Y = nullptr;
    TEdit* num4X = nullptr;
    TEdit* num4Y = nullptr;
    TButton* ClearButton = nullptr;

private:
    float& offsetOf(int box);

    MoProject* project_ = nullptr;
    MoVertexAnime* value_ = nullptr;
    std::optional<MoKeyEditRequest> request_;
    std::array<TEdit*, 8> boxes_{};
    bool decimal_ = false;
    // Set while Open writes the boxes: those texts are no edits.
    bool filling_ = false;
    MoModalRunRecording run_;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TMoVertexAnimeEditor> instance_;
};

// The text functions of the boxes. An empty text gives false and leaves
// out alone; any other gives true, a text that is no number 0.
bool MoParseIntegerText(const UnicodeString& text, int& out);
// Rounded to the current project's decimals first (2 without a project).
bool MoParseDecimalText(const UnicodeString& text, float& out);
// The number of the text with the current project's decimals.
UnicodeString MoRoundDecimalText(const UnicodeString& text);

// The window from its construction to its destruction, else null.
extern TMoVertexAnimeEditor* gVertexAnimeEditor;
