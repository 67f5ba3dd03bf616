#include "app/model/MoPart.h"

MoPart* MoPart::currentSerializing = nullptr;
