#pragma once
// The folder chooser and the open and save panels. Each runs inside the
// hidden modal host form TOSXFolderDlgBase through MoShowModal, so that the
// program knows a modal dialog is up while the panel is open.

#include "platform/rtl/UnicodeString.h"

#include <vector>

class TComponent;
struct MoOpenFileDialogParams;

// Asks for a folder, starting in the given one; true with the chosen folder
// in `folder`, which a cancel leaves as it was.
bool MoSelectFolderDialog(TComponent* owner, const UnicodeString& title, const UnicodeString& startFolder,
                          UnicodeString& folder);

// The open panel, or the save panel when isSave, starting at the
// parameters' initial path, restricted to the first 100 extensions of their
// filter. True with the chosen file in `path`, which a cancel leaves as it
// was.
bool MoOpenFileDialogOSX(const MoOpenFileDialogParams& params, UnicodeString& path);

// The extensions of a filter "description|*.a;*.b": everything after the
// first "|", split at ";", each without its first two characters. Empty for
// a filter without "|".
std::vector<UnicodeString> MoFilterExtensions(const UnicodeString& filter);
