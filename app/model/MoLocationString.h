#pragma once
// Location strings: the place of an object in a project as "key=value:"
// fields from the project file inward, for log lines about problems found
// ("pf=/p/hero.mopj:af=walk.moae:anime=walk:part=arm:attr=POSX:frame=12:").

#include "app/foundation/MoAttributeKind.h"
#include "platform/rtl/UnicodeString.h"

class MoAnime;
class MoAnimePack;
class MoCell;
class MoCellMap;
class MoPart;
class MoPartAnime;
class MoDocumentOwner;

// The project used where none is given (not owned; null by default).
void MoSetProjectLocationString(MoDocumentOwner* project);
UnicodeString MoMakeProjectLocationString(const MoDocumentOwner* project);
UnicodeString MoMakeAnimePackLocationString(const MoAnimePack* pack, const MoDocumentOwner* project);
// A null pack is looked up as the pack holding the animation among the
// registered packs of the given (or default) project.
UnicodeString MoMakeAnimationLocationString(const MoAnime* anime, const MoAnimePack* pack, const MoDocumentOwner* project);
UnicodeString MoMakePartAnimeLocationString(const MoPartAnime* partAnime, const MoAnime* anime, const MoAnimePack* pack,
                                            const MoDocumentOwner* project);
UnicodeString MoMakePartLocationString(const MoPart* part, const MoAnimePack* pack, const MoDocumentOwner* project);
UnicodeString MoMakeAttrLocationString(MoAttributeKind kind, const MoPartAnime* partAnime, const MoAnime* anime,
                                       const MoAnimePack* pack, const MoDocumentOwner* project);
UnicodeString MoMakeKeyframeLocationString(int frame, MoAttributeKind kind, const MoPartAnime* partAnime,
                                           const MoAnime* anime, const MoAnimePack* pack, const MoDocumentOwner* project);
// A null project gives no project field (the default is not used here).
UnicodeString MoMakeCellMapLocationString(const MoCellMap* cellMap, const MoDocumentOwner* project);
UnicodeString MoMakeCellLocationString(const MoCell* cell, const MoCellMap* cellMap, const MoDocumentOwner* project);
