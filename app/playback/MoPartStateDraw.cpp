#include "app/playback/MoPartState.h"

// Drawing of the part kinds lives with the GL drawing code.
void MoPartState::draw(float, bool, bool) {}
