#pragma once
// The questions that list the users of a document before it leaves the
// project, and the unlinking of instance parts from a pack's animations.

#include <vector>

class MoAnime;
class MoAnimePack;
class MoCellMap;
class MoEffectFile;

// Each returns false exactly when the user answered No; true also when
// nothing uses the document.
bool MoQueryDeleteCellMapUsedByAnimes(MoCellMap* cellMap);
bool MoQueryDeleteCellMapUsedByEffects(MoCellMap* cellMap);
bool MoQueryDeleteAnimePackUsedByInstances(std::vector<MoAnimePack*> packs);
bool MoQueryDeleteEffectUsedByAnimePacks(MoEffectFile* effect);

// The instance parts of the current project's packs that show an animation
// of pack (of the animation's pack when pack is null), or only anime when
// given, lose their animation. checkOnly changes nothing and returns false
// at the first match; otherwise true.
bool MoUnlinkInstancePartsReferTo(MoAnimePack* pack, MoAnime* anime, bool checkOnly);
