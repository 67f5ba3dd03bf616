#pragma once
// What the source and object panel tests share: the started shell (its
// recording dispatcher sees every command the panels run), a main window
// host that records panes and the active target, and a small project in
// /Users/k: anime packs with animations, cell maps (one missing), an image
// and a sequence pack.

#include "app/editing/hosts/MoMainWindowHost.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <map>
#include <set>
#include <vector>

class MoAnime;
class MoAnimePack;
class MoCell;
class MoCellMap;
class MoProject;
class MoSequence;
class MoSequencePack;
class TCustomTreeView;
class TTreeViewItem;

// The main window as the panels see it.
class RecordingMainWindow final : public MoMainWindowHost {
public:
    UnicodeString activePaneName() const override { return activeTarget; }
    void setActiveTarget(const UnicodeString& pane) override { activeTarget = pane; }
    void activatePane(const UnicodeString& pane) override { activated.push_back(pane); activeTarget = pane; }
    bool isPaneVisible(const UnicodeString& pane) const override { return visible.count(pane) && visible.at(pane); }
    void showPane(const UnicodeString& pane, bool show) override { shown.push_back(pane); visible[pane] = show; }
    void setPaneText(const UnicodeString& pane, const UnicodeString& text) override { paneTexts[pane] = text; }
    void setPaneTitle(const UnicodeString& pane, const UnicodeString& text) override { paneTitles[pane] = text; }
    bool isPaneFloating(const UnicodeString& pane) const override { return floating.count(pane) != 0; }
    TCommonCustomForm* paneWindow(const UnicodeString& pane) const override {
        return floating.count(pane) ? floatingWindow : nullptr;
    }
    void postTimerProc(std::function<bool()> callback, bool runOnce, int) override {
        queue.push_back({std::move(callback), runOnce});
    }
    // Runs the deferred calls as the main window does, the head until it
    // says it is done or runs once (at most `rounds` calls).
    void drainQueue(int rounds = 1000);
    // The panels hand their drags over; routed as the form alone would, to
    // the control under the pointer.
    void formDragEnter(TCommonCustomForm* form, const TDragObject& data, float x, float y) override;
    void formDragOver(TCommonCustomForm* form, const TDragObject& data, float x, float y,
                      TDragOperation& operation) override;
    void formDragDrop(TCommonCustomForm* form, const TDragObject& data, float x, float y) override;
    void formDragLeave(TCommonCustomForm* form) override;

    UnicodeString activeTarget;
    std::vector<UnicodeString> activated, shown;
    std::map<UnicodeString, bool> visible;
    std::set<UnicodeString> floating;
    // The window a floating pane shows in.
    TCommonCustomForm* floatingWindow = nullptr;
    std::map<UnicodeString, UnicodeString> paneTexts;    // captions
    std::map<UnicodeString, UnicodeString> paneTitles;   // the status beside them
    struct Deferred {
        std::function<bool()> call;
        bool runOnce = false;
    };
    std::vector<Deferred> queue;
};

class SourcePanelsTest : public GxShellTest {
public:
    void SetUp() override;
    void TearDown() override;

    MoAnimePack* addPack(const UnicodeString& path, std::initializer_list<const char16_t*> animes);
    MoCellMap* addCellMap(const UnicodeString& path, const UnicodeString& imagePath, bool missing = false);
    MoSequence* addSequence(MoSequencePack* pack, const UnicodeString& name, int index);

    RecordingMainWindow mainWindow;
    MoProject* project = nullptr;
};

// Shows the form as the active window: context menus show only then.
void showActive(TCommonCustomForm* form);
// The centre of an item's row in its tree's local coordinates.
TPointF itemPoint(TCustomTreeView* tree, TTreeViewItem* item);
// The texts of the children of a tree (items under the tree) or an item.
std::vector<UnicodeString> childTexts(const TFmxObject* parent);
