#pragma once
// The runtime effect parts play with, as the start-up routine installs it.

#include "app/effects/IMoEffectRenderer.h"

// Makes the deterministic runtime; MoServices installs it with
// MoSetEffectRendererMaker, and so do the tests that play effect parts.
std::unique_ptr<IMoEffectRenderer> MoMakeEffectRuntime();
