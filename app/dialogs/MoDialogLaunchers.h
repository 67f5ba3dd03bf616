#pragma once
// Free functions through which commands and panels open the small modal
// dialogs that many callers share: the folder chooser, the text input boxes
// and the pop-up chooser of interpolation types. (The number input is
// MoInputNumberDialog, the file panels MoOpenFileDialog; every other dialog
// opens through its own header: a launcher, the form's Execute, or Open on
// the instance the main window made.)

#include "app/foundation/MoEnums.h"
#include "platform/ui/Events.h"

#include <vector>

class TComponent;
class TForm;

// The folder panel starting at folder; afterwards folder holds the chosen
// folder (unchanged on cancel), with slashes as separators either way.
// gDoesAnyDialogShowModal is set while it is open.
bool MoSelectFolder(TForm* parent, const UnicodeString& title, UnicodeString& folder);

// The text input box: true with the text in result when confirmed.
// `allowed`: the characters typing may enter (null: any); maxLength 0:
// no limit.
bool MoInputBox(TForm* parent, const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& text,
                UnicodeString& result, const UnicodeString* allowed = nullptr, unsigned maxLength = 0);
// The pop-up input box at the mouse; onClose hears of its close.
bool MoInputPopBox(TForm* parent, const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& text,
                   UnicodeString& result, const UnicodeString* allowed, unsigned maxLength, const TNotifyEvent& onClose);

// Pops up the types, in the list's order, near the mouse. The type chosen;
// invalid (-1) when dismissed; none (0) for an empty list or while such a
// menu is already up. The current type is not marked.
MoInterpolationType MoShowInterpolationSelector(TComponent* owner, const std::vector<MoInterpolationType>& types,
                                                MoInterpolationType current);
// Frees the chooser's menu (at the program's end).
void MoReleaseInterpolationSelector();
