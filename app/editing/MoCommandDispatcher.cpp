#include "app/editing/MoCommandDispatcher.h"

std::uint32_t MoCommandDispatcher::lastProcessedTime = 0;
