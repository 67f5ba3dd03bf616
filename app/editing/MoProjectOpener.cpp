/*
 * Keeps one replaceable opener function in a file-local pointer and forwards project paths to it.
 */
#include "app/editing/MoProjectOpener.h"

#include <utility>

namespace {

MoProjectOpener gOpener = nullptr;

} // namespace

MoProjectOpener MoSetProjectOpener(MoProjectOpener opener) { return std::exchange(gOpener, opener); }

void MoOpenProjectInPlace(const UnicodeString& path) {
    if (gOpener) gOpener(path);
}
