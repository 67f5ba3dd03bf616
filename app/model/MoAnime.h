#pragma once
// One animation of an animation pack: one part animation per animated part
// (owned, by part), its settings, labels and guidelines, its background
// images and a little playback state. One animation of a pack may be the
// setup animation that holds the parts' base values.

#include "app/model/MoAnimationSettings.h"
#include "app/model/MoModelMemory.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/serialization/MoProjectItem.h"

#include <map>
#include <set>
#include <vector>

class MoAddPartAnimeUndo;
class MoAnimeGuidelineUndo;
class MoAnimePack;
class MoAnimeSettingsUndo;
class MoBgImage;
class MoCell;
class MoCellMap;
class MoChangeBgImageUndo;
class MoChangeCellmapReferenceUndo;
class MoFrameControlSelection;
struct MoCellmapReferenceChange;
class MoKeyOptimizerParams;
class MoKeyframe;
class MoLabelEditUndo;
class MoModel;
class MoOptimizeKeyUndo;
class MoPart;
class MoPartAnime;
class MoResizeAnimationUndo;
class MoScaleAnimeKeyPosUndo;
class MoVector3;
class MoScaleLabelPosUndo;
class TBitmap;

// Per kind, the keys a rescaling of a track drops.
using MoDroppedKeys = std::map<MoAttributeKind, std::vector<MoKeyframe*>>;

class MoAnime : public MoProjectItem {
public:
    // Settings from the current project's defaults when there is one.
    MoAnime();
    // A copy with its own labels, guidelines, part animations and images;
    // never the setup animation.
    MoAnime(const MoAnime& src);
    MoAnime& operator=(const MoAnime&) = delete;
    ~MoAnime() override;

    // ---- part animations ----
    // The part animation of the part, or null.
    MoPartAnime* anime(const MoPart* part) const;
    // Recording on: through an undoable record on the pack.
    void addPartAnime(MoPart* part, MoPartAnime* partAnime);
    static MoAddPartAnimeUndo* createAddPartAnimeUndo(MoAnime* anime, MoPart* part, MoPartAnime* partAnime);
    // Null when the part has none or deleteIt; else the part animation,
    // which the caller (or, recording on, the undo record) then owns.
    MoPartAnime* removePartAnime(MoPart* part, bool deleteIt);
    // Never null; a new one gets the part type's default keys at frame >= 0.
    MoPartAnime* getOrCreatePartAnime(MoPart* part, int frame);

    // ---- frames (parts null: every part animation) ----
    void insertFrames(int at, int count, const std::vector<MoPart*>* parts);
    void deleteFrames(int at, int count, const std::vector<MoPart*>* parts);

    // ---- labels: the first match in list order ----
    int findLabelTime(const UnicodeString& labelName) const;
    MoLabel* getLabelAt(int time) const;
    bool hasLabelAt(int time) const { return getLabelAt(time) != nullptr; }
    // "_start", "_end", "none" or a label name, plus the offset, clamped to
    // the play range ("none" unclamped).
    int labelToFrame(const UnicodeString& label, int offset) const;

    // ---- setup animation ----
    void setMySetupAnimation();
    MoAnime* getMySetupAnimation();
    // The cell the part shows at the frame, from this or the setup animation.
    MoCell* getSetupMesh(MoPart* part, int frame);

    // ---- background images ----
    // Null without a project, for an empty path or an image that fails.
    MoBgImage* BGImageOpen(const UnicodeString& imagePath);
    // Reopens image 0 (front) or 1 (back) from the settings.
    void BGImageLoad(bool front);

    // ---- repairs and references ----
    // Adds a HIDE key at frame 0 to the root part when it has no HIDE track.
    bool ensureRootHideKey();
    bool fixToPartAnimeData();
    void collectReferencedCellMaps(std::vector<MoCellMap*>* maps, std::set<int>* missingMapIds) const;

    // ---- project item ----
    bool setName(const UnicodeString& newName, UnicodeString* suggestion) override;
    UnicodeString ToString() const override { return UnicodeString(); }
    void onDirtyChanged(bool newModified) override;
    void releaseThumbnail();

    // ---- undo records (the caller owns each) ----
    static MoAnimeSettingsUndo* createModifyUndo(MoAnime* anime, MoAnimationSettings* dest,
                                                 const MoAnimationSettings& src);
    static MoChangeBgImageUndo* createChangeBgImage(MoAnime* anime, MoBgImageSettings* dest,
                                                    const MoBgImageSettings& src);
    static MoScaleAnimeKeyPosUndo* createScaleKeyPosUndo(
        MoAnime* anime, int oldLength, int newLength, std::map<MoPartAnime*, std::vector<MoDroppedKeys>>* droppedOut);
    static MoScaleLabelPosUndo* createScaleLabelPosUndo(MoAnime* anime, int oldLength, int newLength);
    static MoOptimizeKeyUndo* createOptimizeKeyUndo(MoAnime* anime, const MoKeyOptimizerParams& params);
    static MoLabelEditUndo* createAddLabelUndo(MoAnime* anime, const UnicodeString& labelName, int time);
    static MoLabelEditUndo* createDeleteLabelUndo(MoAnime* anime, int time);
    static MoLabelEditUndo* createDeleteLabelUndo(MoAnime* anime, MoLabel* label);
    static MoLabelEditUndo* createRenameLabelUndo(MoAnime* anime, MoLabel* label, const UnicodeString& newName);
    static MoLabelEditUndo* createMoveLabelUndo(MoAnime* anime, int from, int to);
    static MoLabelEditUndo* createLabelEditUndo(MoAnime* anime, int from, int delta);
    // The record takes the entries over.
    static MoAnimeGuidelineUndo* updateAnimeGuidelineUndo(MoAnime* anime, std::vector<MoGuidelineParam*> guidelines);
    static MoResizeAnimationUndo* createResizeAnimationUndo(MoAnime* anime, const MoVector3& factors);
    // With params.selectedOnly, the parts or the keys of the timeline
    // selection are changed (none without one); otherwise every CELL key.
    static MoChangeCellmapReferenceUndo* createChangeCellmapReferenceUndo(
        MoAnime* anime, const MoCellmapReferenceChange& params, const MoFrameControlSelection* selection = nullptr);

    // ---- persistence: the content of one "anime" element ----
    bool save(MoXmlOutputArchive& archive, unsigned int version) const { return saveToArchive(archive, version); }
    bool load(MoXmlInputArchive& archive, unsigned int version) { return loadFromArchive(archive, version); }
    bool saveToArchive(MoXmlOutputArchive& archive, unsigned int version) const;
    bool loadFromArchive(MoXmlInputArchive& archive, unsigned int version);

    TBitmap* thumbnail = nullptr;   // owned
    bool overrideSettings = true;
    MoAnimationSettings settings;
    std::vector<MoLabel*> labels;                  // owned
    std::vector<MoGuidelineParam*> guidelines;     // owned
    bool isSetup = false;
    MoAnimePack* animePack = nullptr;              // not owned
    MoModel* model = nullptr;                      // not owned
    using PartAnimeMap = std::map<const MoPart*, MoPartAnime*, std::less<const MoPart*>,
                                  MoModelAllocator<std::pair<const MoPart* const, MoPartAnime*>>>;
    PartAnimeMap animes;  // owned
    int currentFrame = 0;
    MoBgImage* bgImages[2] = {nullptr, nullptr};   // owned
    bool isSequenceAnime = false;
    // Set while the user has jumped from this animation into an instance
    // part's source animation; not saved.
    bool jumpOrigin = false;
    int playEndFrame = -1;
    bool loop = false;
    // Cleared by the pack whenever its animations or their setup flags
    // change, so it never outlives the animation it names.
    MoAnime* setupAnimeCache = nullptr;

    // The animation being written or read.
    static MoAnime* currentSerializing;
};

// Writes and reads an animation's part animations as "partAnimes".
class MoPartAnimeList {
public:
    explicit MoPartAnimeList(MoAnime* anime_) : anime(anime_) {}
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    MoAnime* anime;
};
