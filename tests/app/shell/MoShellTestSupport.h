#pragma once
// The shell's tests make main forms, and main forms take a slot in the
// program's instance list: each test process uses a list of its own, with
// its lock in a private runtime folder of its own below the test's
// temporary folder, both removed when it ends, so that tests never meet a
// user's instances or each other's. A process killed before it could
// remove them leaves them behind: the next list of the same test sweeps
// those whose process is gone.

#include "app/foundation/MoMessage.h"
#include "app/shell/MoPrevInstanceGuard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

class MoOwnInstanceList {
public:
    MoOwnInstanceList()
        : prefix_(kPrefix + std::to_string(getpid())), runtime_(std::filesystem::temp_directory_path() / prefix_) {
        setenv("MOTILOOM_GUARD_BLOCK", prefix_.c_str(), 1);
        sweepGone();
        // A process that once had this id and was killed left its list
        // behind; the window's start would find it taken.
        remove(prefix_, runtime_);
        std::filesystem::create_directories(runtime_);
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    ~MoOwnInstanceList() { remove(prefix_, runtime_); }
    MoOwnInstanceList(const MoOwnInstanceList&) = delete;
    MoOwnInstanceList& operator=(const MoOwnInstanceList&) = delete;

private:
    static constexpr const char* kPrefix = "MoTestShellGuard";

    static void remove(const std::string& prefix, const std::filesystem::path& runtime) {
        const UnicodeString name = MoPrevInstanceGuard::blockName(UnicodeString(prefix), getuid());
        shm_unlink(MoSharedBuffer::systemName(name, MoPrevInstanceGuard::kBlockIndex).ToUtf8().c_str());
        std::error_code ignored;
        std::filesystem::remove_all(runtime, ignored);
    }

    // The lists and folders of this test's processes that are gone.
    void sweepGone() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(runtime_.parent_path(), error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(kPrefix, 0) != 0 || name == prefix_) continue;
            const std::string digits = name.substr(std::strlen(kPrefix));
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
            const pid_t pid = pid_t(std::stol(digits));
            if (::kill(pid, 0) != 0 && errno == ESRCH) remove(name, entry.path());
        }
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
