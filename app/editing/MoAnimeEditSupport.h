#pragma once
// What the animation operations read of the controller: the current frame
// and the play range of the timeline.

#include <utility>
#include <vector>

class MoPart;

// The controller's current frame (0 without an animation).
int MoAnimeEditCurrentTime();
// The number of frames in the play range, 0 when none is set; the ends are
// written through the pointers that are not null.
int MoAnimeEditGetPlayRange(int* first, int* last);
void MoAnimeEditSetPlayRange(int first, int last);
void MoAnimeEditClearPlayRange();
// Makes the (part, frame) keys the timeline's key selection.
void MoAnimeEditSelectPartKeys(const std::vector<std::pair<MoPart*, int>>& keys);
