/*
 * Keeps one process-wide source pointer, which it does not own, and asks that source for the
 * project anew at every call.
 */
#include "app/serialization/MoCurrentProject.h"

#include <utility>

namespace {

MoCurrentProjectSource* gSource = nullptr;

} // namespace

MoCurrentProjectSource* MoSetCurrentProjectSource(MoCurrentProjectSource* source) {
    return std::exchange(gSource, source);
}

MoCurrentProjectSource* MoGetCurrentProjectSource() { return gSource; }

MoDocumentOwner* MoCurrentProject() { return gSource ? gSource->currentProject() : nullptr; }
