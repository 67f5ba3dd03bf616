#pragma once
// The program's open and save panels with its file-name rules (the image
// choosers built on them are in app/model). The system panel lies above this
// library: the GUI shell installs it (MoSetFilePanel); without one every
// panel counts as cancelled.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The class library's open options as bits (multi-select, file must
// exist, overwrite prompt, ...).
using MoOpenOptions = std::uint32_t;
constexpr MoOpenOptions kMoOpenAllowMultiSelect = 1;

// The parameters and results of one open or save panel.
class MoOpenFileDialogParams {
public:
    MoOpenFileDialogParams() = default;
    virtual ~MoOpenFileDialogParams();
    MoOpenFileDialogParams(const MoOpenFileDialogParams& other);
    MoOpenFileDialogParams& operator=(const MoOpenFileDialogParams& other);

    // The chosen paths (one entry); null until a run that chose a file.
    std::unique_ptr<std::vector<UnicodeString>> results;
    UnicodeString fileName;          // the chosen path
    bool isSave = false;
    // The save panel asks nothing of its own before it chooses an existing
    // file: the caller asks.
    bool noOverwritePrompt = false;
    // The start folder, or a file whose folder is the start folder.
    UnicodeString initialPath;
    UnicodeString defaultExt;        // without the dot
    // "description|*.a;*.b"
    UnicodeString filter;
    UnicodeString title;
    MoOpenOptions options = 0;       // kept for callers; the panel does not read it
};

// The system panel: true with the chosen path when the user confirmed.
using MoFilePanel = std::function<bool(const MoOpenFileDialogParams& params, UnicodeString& path)>;
// Installs the panel and returns the previous one; an empty one removes it.
MoFilePanel MoSetFilePanel(MoFilePanel panel);
// Whether a panel is installed (without one every panel is cancelled).
bool MoFilePanelAvailable();

// Runs the panel with the record and applies the file-name rules (the
// default extension appended, invalid characters and empty names refused
// with a message). True with results and fileName set when a valid path
// was chosen. gDoesAnyDialogShowModal is set while the panel is open.
bool MoOpenFileDialog(MoOpenFileDialogParams& params);
