#include "app/model/MoLocationString.h"

#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoProject.h"
#include "platform/rtl/SysUtils.h"

UnicodeString MoMakeAnimePackLocationString(const MoAnimePack* pack, const MoProject* project) {
    UnicodeString text = project ? project->locationString(nullptr) : UnicodeString();
    if (!text.IsEmpty()) text += u" ";
    return text + u"af=" + (pack ? pack->path : UnicodeString());
}

UnicodeString MoMakeKeyframeLocationString(int frame, MoAttributeKind kind, const MoPartAnime* partAnime,
                                           const MoAnime* anime, const MoAnimePack* pack, const MoProject* project) {
    const MoPart* part = partAnime ? partAnime->part : nullptr;
    return MoMakeAnimePackLocationString(pack, project) + u" anime=" + (anime ? anime->name : UnicodeString()) +
           u" part=" + (part ? part->name : UnicodeString()) + u" attr=" + toString(kind) + u" frame=" +
           IntToStr(frame);
}
