#pragma once
// The shell's tests make main forms, and main forms take a slot in the
// program's instance list: each test process uses a list of its own, with
// its lock in a private runtime folder of its own, both removed when it
// ends, so that tests never meet a user's instances or each other's.

#include "app/foundation/MoMessage.h"
#include "app/shell/MoPrevInstanceGuard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class MoOwnInstanceList {
public:
    MoOwnInstanceList()
        : prefix_("MoTestShellGuard" + std::to_string(getpid())),
          runtime_(std::filesystem::temp_directory_path() / prefix_) {
        setenv("MOTILOOM_GUARD_BLOCK", prefix_.c_str(), 1);
        // A process that once had this id and was killed left its list
        // behind; the window's start would find it taken.
        removeBlock();
        std::filesystem::create_directories(runtime_);
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    ~MoOwnInstanceList() {
        removeBlock();
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
    MoOwnInstanceList(const MoOwnInstanceList&) = delete;
    MoOwnInstanceList& operator=(const MoOwnInstanceList&) = delete;

private:
    void removeBlock() const {
        const UnicodeString name = MoPrevInstanceGuard::blockName(UnicodeString(prefix_), getuid());
        shm_unlink(MoSharedBuffer::systemName(name, MoPrevInstanceGuard::kBlockIndex).ToUtf8().c_str());
    }

    std::string prefix_;
    std::filesystem::path runtime_;
};

// The program's own message dialog as the tests see it: every box it opens
// goes to the message presenter as an own-dialog request.
class MoTestOwnDialog final : public MoOwnMessageDialog {
public:
    MoTestOwnDialog() : previous_(MoSetOwnMessageDialog(this)) {}
    ~MoTestOwnDialog() override { MoSetOwnMessageDialog(previous_); }
    MoTestOwnDialog(const MoTestOwnDialog&) = delete;
    MoTestOwnDialog& operator=(const MoTestOwnDialog&) = delete;

    int Open(MoMsgDlgType type, const UnicodeString& title, const UnicodeString& text, MoMsgDlgBtn buttons,
             MoMsgDlgBtn defaultButton, const std::vector<UnicodeString>* customCaptions, MoMsgDlgHandler* handler,
             void*) override {
        return MoPresentOwnDialogRequest(type, title, text, buttons, defaultButton, customCaptions, handler);
    }

private:
    MoOwnMessageDialog* previous_;
};
