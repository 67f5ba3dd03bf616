#pragma once
// The clipboard block of one test process. Tests run side by side as one
// user, so each takes a block of its own; it is removed on both ends, since
// a later process with the same id would otherwise find the old contents.

#include "app/foundation/MoClipboard.h"
#include "app/foundation/MoSemaphore.h"

#include <sys/mman.h>
#include <unistd.h>

#include <string>

class MoTestClipboardBlock {
public:
    explicit MoTestClipboardBlock(const std::string& tag) : previous_(MoClipboard::sharedBlockName) {
        MoClipboard::sharedBlockName = UnicodeString(tag + "_" + std::to_string(::getpid()));
        remove();
    }
    ~MoTestClipboardBlock() {
        remove();
        MoClipboard::sharedBlockName = previous_;
    }
    MoTestClipboardBlock(const MoTestClipboardBlock&) = delete;
    MoTestClipboardBlock& operator=(const MoTestClipboardBlock&) = delete;

private:
    static void remove() {
        ::shm_unlink(MoSharedBuffer::systemName(MoClipboard::sharedBlockName, MoClipboard::kSharedBlockIndex)
                         .ToUtf8()
                         .c_str());
    }
    UnicodeString previous_;
};
