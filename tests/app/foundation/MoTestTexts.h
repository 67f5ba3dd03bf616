#pragma once
// Loads the shipped UI text table in one language and installs a shell
// host that lookups go through, for the lifetime of the object.

#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoRecordingShellHost.h"

#include <memory>
#include <string>

class MoTestTexts {
public:
    explicit MoTestTexts(int language = 1) {
        std::string bytes;
        MoLoadTextResource(u"locale_texts", bytes);
        table_.reset(TextResourceManager::newInstance());
        loaded_ = table_->initWithMemory(bytes.data(), static_cast<int>(bytes.size()),
                                         static_cast<MoLanguage>(language), true);
        gTextResourceManager = table_.get();
    }
    ~MoTestTexts() { gTextResourceManager = nullptr; }
    bool loaded() const { return loaded_; }

private:
    std::unique_ptr<TextResourceManager> table_;
    MoRecordingShellHost shell_;
    bool loaded_ = false;
};
