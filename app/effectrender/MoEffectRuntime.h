#pragma once
// The runtime effect parts play with, as the start-up routine installs it.

#include "app/effects/IMoEffectRenderer.h"

// Makes effect parts play with the deterministic runtime; returns the maker
// it replaced.
MoEffectRendererMaker MoInstallEffectRuntime();
