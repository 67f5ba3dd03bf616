/*
 * Runs the installed checker on a freshly reset record, guarding the shared checker with a lock.
 */
#include "app/stats/MoUpdateCheck.h"

#include <mutex>
#include <utility>

namespace {

std::mutex gCheckerLock;
MoUpdateChecker gChecker;

} // namespace

void checkForUpdate(MoUpdateCheckParams& params) {
    // The copy is called outside the lock, so a checker may itself call MoSetUpdateChecker without
    // deadlock.
    MoUpdateChecker checker;
    {
        std::lock_guard<std::mutex> lock(gCheckerLock);
        checker = gChecker;
    }
    params = MoUpdateCheckParams();
    if (checker) checker(params);
}

MoUpdateChecker MoSetUpdateChecker(MoUpdateChecker checker) {
    std::lock_guard<std::mutex> lock(gCheckerLock);
    return std::exchange(gChecker, std::move(checker));
}

void MoUpdaterXMLFileInit() {}
void MoUpdaterXMLFileExit() {}
