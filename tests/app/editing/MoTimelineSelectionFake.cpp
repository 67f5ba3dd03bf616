#include "tests/app/editing/MoTimelineSelectionFake.h"

// The fake's key function: its code is compiled here once.
MoTimelineSelectionFake::~MoTimelineSelectionFake() { MoGetControllerHosts().timeline = previous_; }
