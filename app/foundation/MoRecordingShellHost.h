#pragma once
// A shell host without menus or windows: texts come from the loaded text
// table, command states, registered commands and the recent documents are
// kept as the shell keeps them. Installed for its lifetime (tests, batch tools).

#include "app/foundation/MoShellHost.h"

#include <deque>
#include <map>
#include <vector>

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
    bool IsCommandChecked(const UnicodeString& command) const override;
    // What running the command does here (the dispatcher's part); a later
    // registration of a name replaces the earlier one.
    void RegisterCommand(const UnicodeString& command, std::function<void()> handler);
    // Runs a registered, enabled command; false for any other.
    bool ExecuteCommand(const UnicodeString& command) override;
    void AddRecentDocument(const UnicodeString& path) override { MoAddRecentDocument(recentDocuments_, path); }
    std::uint32_t ColorTable(const UnicodeString& name, bool* found = nullptr) const override {
        return MoDefaultColorTable(name, found);
    }

    const std::deque<UnicodeString>& RecentDocuments() const { return recentDocuments_; }

    void SetCommandText(const UnicodeString& command, const UnicodeString& text) override { texts_[command] = text; }
    // Empty while never set.
    UnicodeString CommandText(const UnicodeString& command) const;
    GxCommandTrigger GetLastCommandTrigger() const override { return lastTrigger; }
    GxCommandData& GetCommandData(const UnicodeString& command) override { return data_[command]; }
    void SetCommandParam(const UnicodeString& command, std::int32_t value) { params_[command] = value; }
    std::int32_t GetCommandParam(const UnicodeString& command) override { return params_[command]; }

    // The application actions are only counted here, by name.
    void TerminateApplication() override { actions.push_back(u"TerminateApplication"); }
    void HideApplication() override { actions.push_back(u"HideApplication"); }
    void HideOtherApplications() override { actions.push_back(u"HideOtherApplications"); }
    void UnhideAllApplications() override { actions.push_back(u"UnhideAllApplications"); }
    void MiniaturizeMainWindow() override { actions.push_back(u"MiniaturizeMainWindow"); }
    void MiniaturizeAllWindows() override { actions.push_back(u"MiniaturizeAllWindows"); }
    void ZoomMainWindow() override { actions.push_back(u"ZoomMainWindow"); }

    GxCommandTrigger lastTrigger = GxCommandTrigger::unknown;
    std::vector<UnicodeString> actions;

private:
    MoShellHost* previous_;
    std::map<UnicodeString, bool> enabled_;
    std::map<UnicodeString, bool> checked_;
    std::map<UnicodeString, std::function<void()>> commands_;
    std::deque<UnicodeString> recentDocuments_;
    std::map<UnicodeString, UnicodeString> texts_;
    std::map<UnicodeString, GxCommandData> data_;
    std::map<UnicodeString, std::int32_t> params_;
};
