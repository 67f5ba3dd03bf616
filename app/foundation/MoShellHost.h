#pragma once
// What the libraries below the GUI shell ask of it: UI texts, command
// states, the recent documents and the GUI colour table. The shell installs
// itself when it is made. Without a shell a text is its own id, every
// command counts as enabled and unchecked, running one does nothing and the
// colours are the built-in ones.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <deque>
#include <functional>

class MoShellHost {
public:
    virtual ~MoShellHost() = default;

    virtual UnicodeString StringTable(const UnicodeString& id) = 0;
    virtual void SetCommandEnabled(const UnicodeString& command, bool enabled, bool toolBarOnly) = 0;
    virtual bool IsCommandEnabled(const UnicodeString& command) const = 0;
    virtual void SetCommandChecked(const UnicodeString& command, bool checked) = 0;
    // A later registration of a name replaces the earlier one.
    virtual void RegisterCommand(const UnicodeString& command, std::function<void()> handler) = 0;
    virtual bool ExecuteCommand(const UnicodeString& command) = 0;
    virtual void AddRecentDocument(const UnicodeString& path) = 0;
    virtual std::uint32_t ColorTable(const UnicodeString& name, bool* found = nullptr) const = 0;
};

// Installs the shell (not owned; null removes it) and returns the previous one.
MoShellHost* MoSetShellHost(MoShellHost* host);
// The installed shell, or null.
MoShellHost* MoGetShellHost();

// Puts the file first in a recent-documents list (each path once, with
// normalised separators).
void MoAddRecentDocument(std::deque<UnicodeString>& documents, const UnicodeString& path);

// The ARGB value of a named entry of the built-in GUI colour table; 0 and
// found false for a name it lacks.
std::uint32_t MoDefaultColorTable(const UnicodeString& name, bool* found = nullptr);

// While one is open, menu rebuilding caused by command-state changes is held
// back; it runs once when the last one closes.
class MoAvoidMenuFlickerSection {
public:
    MoAvoidMenuFlickerSection() { ++depth_; }
    ~MoAvoidMenuFlickerSection() { --depth_; }
    MoAvoidMenuFlickerSection(const MoAvoidMenuFlickerSection&) = delete;
    MoAvoidMenuFlickerSection& operator=(const MoAvoidMenuFlickerSection&) = delete;

    static int depth() { return depth_; }

private:
    static inline int depth_ = 0;
};
