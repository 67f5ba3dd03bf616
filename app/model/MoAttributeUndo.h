#pragma once
// The undo records of key-track edits. Each keeps the key set, the owner of
// every key it holds, and the end handles of the neighbouring keys right:
// while performed a record owns the keys that are out of the track because
// of it, and frees exactly those when it is destroyed.

#include "app/undo/MoUndoCommand.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoCurve.h"

#include <memory>
#include <set>
#include <vector>

class MoAttribute;
class MoKeyframe;
class MoKeyValue;
class MoPartAnime;

class MoAddKeyframesUndo : public MoUndoCommand {
public:
    MoAddKeyframesUndo(MoAttribute* target, const std::vector<MoKeyframe*>& keys);
    ~MoAddKeyframesUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    std::vector<MoKeyframe*> keys;
    MoPartAnime* partAnime;
    MoAttribute* target;
    std::vector<MoKeyframe*> prevKeys;   // not owned
    std::vector<MoCurve> prevCurves;
    std::vector<MoCurve> addCurves;

private:
    // Keys whose frame was free when performed (the others stay the record's).
    std::vector<bool> added_;
};

class MoRemoveKeyframesUndo : public MoUndoCommand {
public:
    MoRemoveKeyframesUndo(MoAttribute* target, const std::vector<int>& times);
    ~MoRemoveKeyframesUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    std::vector<MoKeyframe*> keys;
    MoPartAnime* partAnime;
    MoAttribute* target;
    std::vector<MoCurve> prevCurves;
};

class MoMoveKeyframesUndo : public MoUndoCommand {
public:
    MoMoveKeyframesUndo(MoAttribute* target, const std::vector<int>& times, int delta);
    ~MoMoveKeyframesUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    std::vector<MoKeyframe*> dropKeys;
    std::vector<MoKeyframe*> moveKeys;   // latest frame first
    MoPartAnime* partAnime;
    MoAttribute* target;
    int delta;

private:
    void shift(int n);
};

class MoScaleTrackKeyPosUndo : public MoUndoCommand {
public:
    MoScaleTrackKeyPosUndo(MoAttribute* target, int oldLength, int newLength, std::vector<MoKeyframe*>* droppedOut);
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoAttribute* target;
    std::vector<std::unique_ptr<MoMoveKeyframesUndo>> steps;
};

class MoChangeKeyframeUndo : public MoUndoCommand {
public:
    MoChangeKeyframeUndo(MoAttribute* target, MoKeyframe* key, const MoKeyframe* source);
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    std::unique_ptr<MoKeyframe> oldKey;
    std::unique_ptr<MoKeyframe> newKey;
    MoPartAnime* partAnime;
    MoAttribute* target;
    MoKeyframe* key;   // not owned

private:
    void assign(const MoKeyframe& from);
};

class MoChangeKeyValueUndo : public MoUndoCommand {
public:
    MoChangeKeyValueUndo(MoAttribute* target, MoKeyValue* value, const MoKeyValue* source);
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    std::unique_ptr<MoKeyValue> oldValue;
    std::unique_ptr<MoKeyValue> newValue;
    MoKeyValue* value;   // not owned: the value inside a key
    MoPartAnime* partAnime;
    MoAttribute* target;

private:
    void assign(const MoKeyValue& from);
};

// The kinds whose tracks the key optimisation processes; by default CELL to
// DEFM (the six referrer and pivot offset kinds are left out).
class MoKeyOptimizerParams {
public:
    MoKeyOptimizerParams();
    std::set<MoAttributeKind> kinds;
};
