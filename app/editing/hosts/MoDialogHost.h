#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoTag.h"
#include "platform/rtl/UnicodeString.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

class MoAnime;
class MoCellMap;
struct MoAnimationLengthScalerParams;
struct MoCellmapReferenceChange;
class MoKeyOptimizerParams;
class MoProject;
class MoProjectItem;
class MoSequence;
class MoVector3;
template <typename T>
class MoRgba;

// What the tag selector edits: the tags of some cells, and perhaps the
// project's tag vocabulary on the way.
struct MoTagSelectorParams {
    UnicodeString caption;
    std::vector<MoTag> vocabulary;   // in: the project's; out: the edited one
    bool vocabularyChanged = false;
    std::vector<MoProjectItem*> items;
    std::set<UnicodeString> attach;
    std::set<UnicodeString> detach;
    std::map<UnicodeString, UnicodeString> renames;   // old name to new name
};

// What the tag organiser edits: the project's tag vocabulary. The renames
// and removals come in two forms: step by step as the user made them, and
// from the names the tags had at opening, which is what items carrying
// those names follow (a tag renamed twice, or renamed and deleted, is one
// change for them).
struct MoTagOrganizerParams {
    UnicodeString caption;
    std::vector<MoTag> vocabulary;   // in and out
    std::set<UnicodeString> removed;                   // each deleted tag's name as it was deleted
    std::map<UnicodeString, UnicodeString> renames;    // each rename: the name before it to the one after
    std::set<UnicodeString> netRemoved;                // the names at opening of the tags deleted
    std::map<UnicodeString, UnicodeString> netRenames; // the name at opening to the name at OK, where they differ
};

// The operations of MoDialogHost, a row each (MoHostOperations.h).
#define MO_DIALOG_HOST_OPERATIONS(OP)                                                                                 \
    /* The modal name input: at most maxLength characters. */                                                         \
    OP(bool, inputBox,                                                                                                \
       (const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& defaultText,                  \
        UnicodeString& result, int maxLength),                                                                        \
       { return false; })                                                                                             \
    OP(bool, inputPopBox,                                                                                             \
       (const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& defaultText, int maxLength,   \
        const PopBoxClose& onClose),                                                                                  \
       { if (onClose) onClose(false, UnicodeString()); return false; })                                               \
    /* The label dialog (mode 0 creates, 1 renames) with its starting text. */                                        \
    OP(bool, createLabel, (UnicodeString& name, int mode, const UnicodeString& initial), { return false; })           \
    /* The colour picker, modal at the main window, starting at the colour. */                                        \
    OP(bool, pickColor, (MoRgba<unsigned char>& color), { return false; })                                            \
    /* The shared colour picker, not modal to its caller's state: every */                                            \
    /* change is handed to onChange as it happens; alpha shows the alpha row. */                                      \
    OP(void, openColorPicker,                                                                                         \
       (const MoRgba<unsigned char>& color, bool alpha, std::function<void(const MoRgba<unsigned char>&)> onChange),  \
       {})                                                                                                            \
    /* The guideline settings editor on the layout view settings, modal. */                                           \
    OP(void, editGuidelineSettings, (), {})                                                                           \
    /* The attribute selector: offers the kinds, returns the chosen ones. */                                          \
    /* With usePreset it starts at the preset (-1: none). */                                                          \
    OP(bool, selectAttributes,                                                                                        \
       (const std::vector<MoAttributeKind>& offered, std::vector<MoAttributeKind>& chosen, bool offerAll,             \
        bool usePreset, int preset),                                                                                  \
       { return false; })                                                                                             \
    /* The rendering settings window. */                                                                              \
    OP(void, openRenderingSettings, (), {})                                                                           \
    /* The settings of a cell map. */                                                                                 \
    OP(void, cellMapSettings, (MoCellMap* cellMap), {})                                                               \
    OP(void, showAbout, (), {})                                                                                       \
    /* The dialogs of the animation-wide operations; each may change the */                                           \
    /* object list it starts from. */                                                                                 \
    OP(bool, resizeAnimation,                                                                                         \
       (MoProject* project, std::vector<MoProjectItem*>& objects, MoVector3& scale),                                  \
       { return false; })                                                                                             \
    OP(bool, optimizeKeys,                                                                                            \
       (MoProject* project, std::vector<MoProjectItem*>& objects, MoKeyOptimizerParams& params),                      \
       { return false; })                                                                                             \
    /* objects null: the dialog offers the source-list selection only. */                                             \
    OP(bool, changeCellmapReference,                                                                                  \
       (MoProject* project, std::vector<MoProjectItem*>* objects, MoCellmapReferenceChange& change,                   \
        std::vector<MoAnime*>& chosen),                                                                               \
       { return false; })                                                                                             \
    OP(bool, scaleAnimationLength,                                                                                    \
       (MoProject* project, std::vector<MoProjectItem*>& objects, MoAnimationLengthScalerParams& params),             \
       { return false; })                                                                                             \
    /* The sequence editor on a copy of the sequence; edited gets the result. */                                      \
    OP(bool, editSequence, (const MoSequence& sequence, MoSequence& edited), { return false; })                       \
    OP(bool, selectTags, (MoTagSelectorParams& params), { return false; })                                            \
    OP(bool, organizeTags, (MoTagOrganizerParams& params), { return false; })

// The dialogs that commands open. Each returns true when it was confirmed;
// without dialogs every one counts as cancelled.
class MoDialogHost {
public:
    virtual ~MoDialogHost() = default;

    // The pop-up name input near the mouse: pumps events until it closes,
    // then calls onClose with whether it was confirmed and the text.
    using PopBoxClose = std::function<void(bool confirmed, const UnicodeString& text)>;

    MO_DIALOG_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

MO_HOST_OPERATIONS(MoDialogHost, MO_DIALOG_HOST_OPERATIONS);
