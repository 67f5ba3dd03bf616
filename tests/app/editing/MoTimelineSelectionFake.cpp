#include "tests/app/editing/MoTimelineSelectionFake.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoTimelineHost.h"

// The fake's key function: its code is compiled here once.
MoTimelineSelectionFake::~MoTimelineSelectionFake() { MoGetControllerHosts().timeline = previous_; }
