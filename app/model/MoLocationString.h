#pragma once
// Where a document or a key is, as text for log lines.

#include "app/model/MoAttributeKind.h"
#include "platform/rtl/UnicodeString.h"

class MoAnime;
class MoAnimePack;
class MoPartAnime;
class MoProject;

// The project's location text (when given), then "af=" and the pack's path.
UnicodeString MoMakeAnimePackLocationString(const MoAnimePack* pack, const MoProject* project);
// The pack's location, the animation, the part, the kind and "frame=".
UnicodeString MoMakeKeyframeLocationString(int frame, MoAttributeKind kind, const MoPartAnime* partAnime,
                                           const MoAnime* anime, const MoAnimePack* pack, const MoProject* project);
