#pragma once
// The one-second view-usage timer and its counts, which live above the
// statistics: the window that owns them installs itself here.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <map>

class MoViewUsageSource {
public:
    virtual ~MoViewUsageSource() = default;
    // One-second ticks per view name, counted while the timer ran.
    virtual const std::map<UnicodeString, std::uint32_t>& viewActiveTicks() const = 0;
    // Runs or stops the timer; nothing while it does not exist yet.
    virtual void enableTimer(bool enabled) = 0;
};

// The installed source; null when none (no view time, no timer).
MoViewUsageSource* MoGetViewUsageSource();
// Installs the source (not owned; null for none) and returns the previous one.
MoViewUsageSource* MoSetViewUsageSource(MoViewUsageSource* source);
