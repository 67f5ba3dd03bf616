#pragma once
// A shell host without menus or windows: texts come from the loaded text
// table, command states, registered commands and the recent documents are
// kept as the shell keeps them. Installed for its lifetime (tests, batch tools).

#include "app/foundation/MoShellHost.h"

#include <deque>
#include <map>

class MoRecordingShellHost final : public MoShellHost {
public:
    MoRecordingShellHost();
    ~MoRecordingShellHost() override;
    MoRecordingShellHost(const MoRecordingShellHost&) = delete;
    MoRecordingShellHost& operator=(const MoRecordingShellHost&) = delete;

    UnicodeString StringTable(const UnicodeString& id) override;
    void SetCommandEnabled(const UnicodeString& command, bool enabled, bool toolBarOnly) override;
    bool IsCommandEnabled(const UnicodeString& command) const override;
    void SetCommandChecked(const UnicodeString& command, bool checked) override;
    bool IsCommandChecked(const UnicodeString& command) const;
    void RegisterCommand(const UnicodeString& command, std::function<void()> handler) override;
    // Runs a registered, enabled command; false for any other.
    bool ExecuteCommand(const UnicodeString& command) override;
    void AddRecentDocument(const UnicodeString& path) override { MoAddRecentDocument(recentDocuments_, path); }
    std::uint32_t ColorTable(const UnicodeString& name, bool* found = nullptr) const override {
        return MoDefaultColorTable(name, found);
    }

    const std::deque<UnicodeString>& RecentDocuments() const { return recentDocuments_; }

private:
    MoShellHost* previous_;
    std::map<UnicodeString, bool> enabled_;
    std::map<UnicodeString, bool> checked_;
    std::map<UnicodeString, std::function<void()>> commands_;
    std::deque<UnicodeString> recentDocuments_;
};
