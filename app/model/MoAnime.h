#pragma once
// One animation of an animation pack: its settings and one part animation
// per animated part, owned.

#include "app/model/MoAnimationSettings.h"
#include "app/serialization/MoProjectItem.h"

#include <map>

class MoAnimePack;
class MoPart;
class MoPartAnime;

class MoAnime : public MoProjectItem {
public:
    MoAnime() { classId = MoClassId::animation; }
    ~MoAnime() override;

    // The part animation of the part, or null.
    MoPartAnime* anime(const MoPart* part) const;
    // Registers the part animation for the part (owned from now on); a part
    // that already has one is reported and keeps it.
    void addPartAnime(const MoPart* part, MoPartAnime* partAnime);
    // Takes the part's part animation out and returns it; with deleteIt it
    // is destroyed and null is returned. Null when the part has none.
    MoPartAnime* removePartAnime(const MoPart* part, bool deleteIt);
    // The pack's setup animation, looked up once; null without one.
    MoAnime* getMySetupAnimation();
    void setMySetupAnimation();

    MoAnimationSettings settings;
    bool isSetup = false;
    MoAnimePack* animePack = nullptr;   // not owned
    std::map<const MoPart*, MoPartAnime*> animes;   // owned
    MoAnime* setupAnimeCache = nullptr;

    // The animation being written or read.
    static MoAnime* currentSerializing;
};
