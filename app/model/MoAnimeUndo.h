#pragma once
// Undo records that change an animation as a whole: settings, background
// images, labels, guidelines, the set of part animations, and the key and
// label rescaling and key optimisation across all its part animations.
// MoAnime's static factories build them.

#include "app/undo/MoUndoCommand.h"
#include "app/model/MoAnimationSettings.h"

#include <memory>
#include <set>
#include <vector>

class MoAnime;
class MoPart;
class MoPartAnime;

// A record that makes one value of the animation's settings equal to an
// owned copy of the new value (perform) or of the old one (revert), through
// the subclass's apply; the views of the animation are updated after it.
template <class Value>
class MoAnimeValueUndo : public MoUndoCommand {
public:
    void onPerform() override { apply(*src_); }
    void onRevert() override { apply(*old); }
    void onUpdate() override;

    MoAnime* anime_ = nullptr;
    Value* dest_ = nullptr;   // not owned
    std::unique_ptr<Value> src_;
    std::unique_ptr<Value> old;

protected:
    virtual void apply(const Value& from) = 0;
};

class MoAnimeSettingsUndo : public MoAnimeValueUndo<MoAnimationSettings> {
private:
    // Every field but frameCount.
    void apply(const MoAnimationSettings& from) override;
};

// One background-image entry of the settings.
class MoChangeBgImageUndo : public MoAnimeValueUndo<MoBgImageSettings> {
private:
    void apply(const MoBgImageSettings& from) override;
};

// Sub-records performed and reverted in list order.
class MoAnimeCompositeUndo : public MoUndoCommand {
public:
    void onPerform() override;
    void onRevert() override;

    MoAnime* anime_ = nullptr;
    std::vector<std::unique_ptr<MoUndoCommand>> steps;
};

class MoScaleAnimeKeyPosUndo : public MoAnimeCompositeUndo {};

class MoOptimizeKeyUndo : public MoAnimeCompositeUndo {
public:
    std::set<MoAttributeKind> kinds;
};

// Labels are found by their position in the list: a label-edit revert
// replaces every label object, but keeps the list's order.
class MoScaleLabelPosUndo : public MoUndoCommand {
public:
    void onPerform() override { apply(after); }
    void onRevert() override { apply(before); }

    MoAnime* anime_ = nullptr;
    std::vector<int> before;
    std::vector<int> after;

private:
    void apply(const std::vector<int>& frames);
};

class MoLabelEditUndo : public MoUndoCommand {
public:
    enum Operation { Add = 1, Delete = 2, Move = 3, Rename = 4, Shift = 5 };

    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoAnime* anime_ = nullptr;
    int operation = 0;
    UnicodeString name;
    int time = -1;
    int time2 = -1;
    MoLabel* label = nullptr;   // not owned
    MoLabel labelCopy;
    std::vector<std::unique_ptr<MoLabel>> backup;

private:
    void restore(const std::vector<std::unique_ptr<MoLabel>>& from);
};

// Owns the new guidelines it applies and the copies it restores.
class MoAnimeGuidelineUndo : public MoUndoCommand {
public:
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    void updateGuidelineParam(std::vector<MoGuidelineParam*> params);

    MoAnime* anime_ = nullptr;
    std::vector<std::unique_ptr<MoGuidelineParam>> guidelines;
    std::vector<std::unique_ptr<MoGuidelineParam>> backup;

private:
    void replace(const std::vector<std::unique_ptr<MoGuidelineParam>>& from);
};

// Owns the part animation while it is out of the animation.
class MoAddPartAnimeUndo : public MoUndoCommand {
public:
    ~MoAddPartAnimeUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoAnime* anime_ = nullptr;
    MoPart* part = nullptr;
    MoPartAnime* partAnime = nullptr;
};

class MoRemovePartAnimeUndo : public MoUndoCommand {
public:
    ~MoRemovePartAnimeUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoAnime* anime_ = nullptr;
    MoPart* part = nullptr;
    MoPartAnime* partAnime = nullptr;
};

// The two halves of the part-animation records, shared with MoAnime.
void MoAnimeEnterPartAnime(MoAnime* anime, MoPart* part, MoPartAnime* partAnime);
void MoAnimeTakeOutPartAnime(MoAnime* anime, MoPart* part, MoPartAnime* partAnime);
