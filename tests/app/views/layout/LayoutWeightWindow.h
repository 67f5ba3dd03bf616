/*
 * Stands in for the manual weight window so that the canvas and the panel can be tested without
 * the real one. A test sets the answer fields, works the canvas or panel, then reads calls,
 * paintedAt, radius and power. Answers and records are not linked: a recorded operation leaves the
 * answers as they were.
 */
#pragma once
// A manual weight window for the canvas's tests: its answers are fields,
// and every operation the canvas or the panel calls is recorded by name
// ("ChangeBone(5)", "OnWeightPaint(0)", ...). Registers itself while it
// lives.

#include "app/editing/MoEditOperations.h"

#include <map>
#include <string>
#include <vector>

class LayoutWeightWindow : public MoManualWeightWindow {
public:
    LayoutWeightWindow();
    ~LayoutWeightWindow() override;
    // A copy would hold the same previous_ and put it back a second time when destroyed, so
    // copying is ruled out.
    LayoutWeightWindow(const LayoutWeightWindow&) = delete;
    LayoutWeightWindow& operator=(const LayoutWeightWindow&) = delete;

    bool IsViewFilter() const override { return filter; }
    int GetCurrentBoneIndex() const override { return bone; }
    bool IsEnable() const override { return enable; }
    bool IsEditable() const override { return editable; }
    bool IsPaint() const override { return paint; }
    bool IsErase() const override { return erase; }
    // Looks in the same map that GetBoneMap hands out, so the two answers can't disagree.
    bool HasBone(int boneIndex) const override { return bones.count(boneIndex) != 0; }
    bool CanCopy() const override { return canCopy; }
    bool CanPaste() const override { return canPaste; }
    // One field answers all three size questions, so at most one of them is true.
    bool IsWeightCircleSizeLarge() const override { return circle == 2; }
    bool IsWeightCircleSizeMedium() const override { return circle == 1; }
    bool IsWeightCircleSizeSmall() const override { return circle == 0; }
    std::map<int, UnicodeString> GetBrushMap() const override { return brushes; }
    std::map<int, UnicodeString> GetBoneMap() const override { return bones; }
    int GetCurrentBrushIndex() const override { return brush; }

    void ChangeModeDirect() override;
    void ChangeModeBrush() override;
    void Copy() override;
    void Paste() override;
    void ChangePaint() override;
    void ChangeErase() override;
    void SetViewFilter(bool on) override;
    void SetWeightCircleSizeLarge() override;
    void SetWeightCircleSizeMedium() override;
    void SetWeightCircleSizeSmall() override;
    void EditBrush() override;
    void ChangeBrush(int index) override;
    void ChangeBone(int index) override;
    void OnWeightPaint(int vertexIndex, const MoVector2& layoutPoint, float zoom) override;
    void OnWeightPaintCommit(int vertexIndex, const MoVector2& layoutPoint, float zoom) override;
    void AddCurrentBrushRadius(float delta, bool notify) override;
    void AddCurrentBrushPower(float delta, bool notify) override;
    void Open(bool flag) override;
    void Close() override;

    bool filter = false, enable = false, editable = false, paint = false, erase = false;
    bool canCopy = false, canPaste = false;
    int circle = 1;   // 0 small, 1 medium, 2 large
    // Bone 2 is current from the start, but bones begins empty: HasBone(2) is false until a test
    // adds it.
    int bone = 2, brush = 0;
    std::map<int, UnicodeString> brushes, bones;
    // Sums of the deltas received, starting at 0, not sizes that were set.
    float radius = 0, power = 0;
    // The layout point of the last paint call.
    MoVector2 paintedAt;
    // Grows for as long as the window lives; a test that wants only the later operations clears it
    // first.
    std::vector<std::string> calls;

private:
    // Borrowed, not owned: it is only registered again, never deleted here.
    MoManualWeightWindow* previous_;
};
