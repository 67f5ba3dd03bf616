/*
 * Gives the panel tests a current project, ways to fill it and a main window that records instead
 * of acting. SetUp connects the recorder and the project to the controller, so the add functions
 * work only after it, and TearDown undoes this in reverse. Deferred calls wait in the recorder's
 * queue until a test drains it. The free functions show a form, find the point to click and read
 * texts back from the trees.
 */
#include "tests/app/views/source/SourcePanelsTestSupport.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequence.h"
#include "app/project/MoSequencePack.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/QtInput.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellSeam.h"

#include <QCursor>
#include <QWidget>

void RecordingMainWindow::drainQueue(int rounds) {
    while (!queue.empty() && rounds-- > 0) {
        // A copy, since the call may post another and so move the vector's contents. New entries
        // go to the end, so the first one is still this one when it is erased. A call that returns
        // false stays and runs again, using up another round.
        const Deferred front = queue.front();
        if (front.call() || front.runOnce) queue.erase(queue.begin());
    }
}

void SourcePanelsTest::SetUp() {
    GxShellTest::SetUp();
    // The mouse hooks the main window installs: context menus open where
    // the event happened.
    gxWatchMouseEvents();
    MoGetControllerHosts().mainWindow = &mainWindow;
    project = new MoProject();
    project->projectDirectory = u"/Users/k";
    gController.project = project;
}

void SourcePanelsTest::TearDown() {
    // Cleared before the delete, so that the controller never points to a deleted project.
    gController.project = nullptr;
    delete project;
    MoGetControllerHosts().mainWindow = nullptr;
    GxShellTest::TearDown();
}

MoAnimePack* SourcePanelsTest::addPack(const UnicodeString& path, std::initializer_list<const char16_t*> animes) {
    auto* pack = new MoAnimePack();
    pack->path = path;
    // The last argument is true only for the exact name "Setup"; "setup" makes an ordinary
    // animation.
    for (const char16_t* name : animes) pack->createAnime(name, true, UnicodeString(name) == u"Setup");
    project->addAnimePack(pack);
    pack->setDirty(false);
    return pack;
}

MoCellMap* SourcePanelsTest::addCellMap(const UnicodeString& path, const UnicodeString& imagePath, bool missing) {
    auto* map = new MoCellMap();
    map->path = path;
    map->imagePath = imagePath;
    map->fileMissing = missing;
    project->addCellMap(map);
    map->setDirty(false);
    return map;
}

MoSequence* SourcePanelsTest::addSequence(MoSequencePack* pack, const UnicodeString& name, int index) {
    auto* sequence = new MoSequence();
    sequence->name = name;
    sequence->index = index;
    pack->addSequence(sequence);
    return sequence;
}

TPointF itemPoint(TCustomTreeView* tree, TTreeViewItem* item) {
    const TRectF r = item->AbsoluteRect();
    // Half of one row's height, not of the item's rectangle, keeps the point on the item's own row
    // even if that rectangle takes in its children.
    return tree->AbsoluteToLocal(TPointF{r.Left + 30, r.Top + tree->ItemHeight() / 2});
}

std::vector<UnicodeString> childTexts(const TFmxObject* parent) {
    std::vector<UnicodeString> texts;
    // A null parent or one of another type fails both casts and gives an empty list, so a lookup
    // that found nothing shows up as a failed comparison.
    if (auto* tree = dynamic_cast<const TCustomTreeView*>(parent)) {
        for (int i = 0; i < tree->Count(); ++i) texts.push_back(tree->Items(i)->Text());
    } else if (auto* item = dynamic_cast<const TTreeViewItem*>(parent)) {
        for (int i = 0; i < item->Count(); ++i) texts.push_back(item->Items(i)->Text());
    }
    return texts;
}

void showActive(TCommonCustomForm* form) {
    form->Show();
    QWidget* window = MoWidgetOfForm(form);
    window->activateWindow();
    form->Activate();
    // The user's pointer rests over the panel: the window system reports no
    // leave when a test's click ends.
    QCursor::setPos(window->mapToGlobal(window->rect().center()));
    MoUiTest::ProcessEvents(20);
}

void RecordingMainWindow::formDragEnter(TCommonCustomForm* form, const TDragObject& data, float x, float y) {
    // The qualified name calls the base class's handler directly. A plain call would reach the
    // form's override, and one that hands its drags to this host would come straight back here.
    form->TCommonCustomForm::DragEnter(data, TPointF(x, y));
}

void RecordingMainWindow::formDragOver(TCommonCustomForm* form, const TDragObject& data, float x, float y,
                                       TDragOperation& operation) {
    form->TCommonCustomForm::DragOver(data, TPointF(x, y), operation);
}

void RecordingMainWindow::formDragDrop(TCommonCustomForm* form, const TDragObject& data, float x, float y) {
    form->TCommonCustomForm::DragDrop(data, TPointF(x, y));
}

void RecordingMainWindow::formDragLeave(TCommonCustomForm* form) { form->TCommonCustomForm::DragLeave(); }
