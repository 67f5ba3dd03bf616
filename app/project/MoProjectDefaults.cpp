/*
 * Keeps a single process-wide pointer, null at start, that one function swaps and the other reads.
 */
#include "app/project/MoProjectDefaults.h"

#include <utility>

namespace {

MoProjectDefaultsSource* gSource = nullptr;

} // namespace

MoProjectDefaultsSource* MoSetProjectDefaultsSource(MoProjectDefaultsSource* source) {
    return std::exchange(gSource, source);
}

MoProjectDefaultsSource* MoGetProjectDefaultsSource() { return gSource; }
