// What the layout panel's canvas lists in the layout file the scripted user
// sessions read: where it took the pointer and the current part's edit
// handles, written while a render pass holds the GL lock, and where a frame
// drawn since shows the handles. The layout is written in this program
// only: the variable is set as it starts, before the first form paints.

#include "app/foundation/MoGLContextLock.h"
#include "app/shell/MoGLImageHost.h"
#include "app/views/layout/TLayoutFloating.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MoTestLayout.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellSeam.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

struct LayoutFile {
    std::string path = testing::TempDir() + "mo-canvas-layout-" + std::to_string(getpid()) + ".json";
    LayoutFile() { setenv("MOTILOOM_TEST_LAYOUT", path.c_str(), 1); }
    ~LayoutFile() {
        for (const char* suffix : {"", ".new", ".paints", ".paints.new"}) std::remove((path + suffix).c_str());
    }
};
const LayoutFile kLayout;

using Point = std::pair<int, int>;

// The canvas's items in the layout file, by name: their screen points.
std::map<std::string, Point> canvasItems() {
    QFile file(QString::fromStdString(kLayout.path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonObject layout = QJsonDocument::fromJson(file.readAll()).object();
    std::map<int, std::string> names;
    std::map<std::string, Point> items;
    int canvas = -1;
    for (const QJsonValue& c : layout["controls"].toArray()) {
        if (c["name"].toString() == "OpenGLDrawer") canvas = c["id"].toInt();
        if (c["parent"].toInt() != canvas || c["class"].toString() != "item") continue;
        const QJsonArray r = c["rect"].toArray();
        items[c["name"].toString().toStdString()] = {r[0].toInt(), r[1].toInt()};
    }
    return items;
}

// The layout written after what happened now.
std::map<std::string, Point> writtenItems() {
    MoTestLayoutChanged();
    for (int i = 0; i < 10; ++i) MoUiTest::ProcessEvents(20);
    return canvasItems();
}

class LayoutTestItemsTest : public LayoutGLScene {
protected:
    void SetUp() override {
        ASSERT_TRUE(MoTestLayoutOn());
        if (!Application->Initialized()) Application->Initialize();
        gxWatchMouseEvents();
        MoGetControllerHosts().mainWindow = &window;
        window.visiblePanes.insert("Layout");
        panel = new TLayoutFloating(nullptr);
        holder.release();   // the panel's from here on
        panel->SetBounds(0, 0, 900, 700);
        // A 100 x 100 part at the origin, the current one: view pixels 350
        // to 450 across and 250 to 350 down in an 800 x 600 view.
        part = addPart(u"part");
        key(part, MoAttributeKind::SIZX, 0, 100);
        key(part, MoAttributeKind::SIZY, 0, 100);
        open();
        panel->Show();
        MoUiTest::ProcessEvents(20);
        viewSize(800, 600);
        evaluate();
        select({part}, part);
    }
    void TearDown() override {
        destroyView();
        panel->Free();
        MoGetControllerHosts().mainWindow = nullptr;
    }
    // A view point on the screen.
    Point screen(float x, float y) const {
        const TPointF p = panel->OpenGLDrawer->LocalToScreen({x, y});
        return {int(std::lround(p.X)), int(std::lround(p.Y))};
    }
    // The canvas's handles as a set: the corners and the middles of the
    // edges of the part's quad, shifted by dx view pixels.
    std::set<Point> expectedHandles(int dx) const {
        std::set<Point> at;
        for (auto [x, y] : {std::pair{350, 250}, {450, 250}, {450, 350}, {350, 350}, {400, 250}, {450, 300},
                            {400, 350}, {350, 300}})
            at.insert(screen(float(x + dx), float(y)));
        return at;
    }
    static std::set<Point> handles(const std::map<std::string, Point>& items) {
        std::set<Point> at;
        for (int i = 0; i < 8; ++i)
            if (auto found = items.find("handle " + std::to_string(i)); found != items.end()) at.insert(found->second);
        return at;
    }

    MoFakeMainWindow window{&log};
    TLayoutFloating* panel = nullptr;
    MoPart* part = nullptr;
};

// A render pass holds the GL lock for as long as it draws (a render job's
// frame waits there for its writers): the layout is written meanwhile,
// with the hover the canvas took before.
TEST_F(LayoutTestItemsTest, TheLayoutIsWrittenWhileARenderPassHoldsTheGLLock) {
    {
        MoGLImageHost view(panel->OpenGLDrawer);
        view.MouseMove(0, 410, 310);
    }
    MoGLContextLock::SwitchOn(true);
    MoGLContextLock::Create();
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false, written = false, heldOut = false;
    std::thread pass([&] {
        MoGLContextLock lock;
        std::unique_lock<std::mutex> state(mutex);
        holding = true;
        changed.notify_all();
        heldOut = !changed.wait_for(state, std::chrono::seconds(10), [&] { return written; });
    });
    {
        std::unique_lock<std::mutex> state(mutex);
        changed.wait(state, [&] { return holding; });
    }
    const std::map<std::string, Point> items = writtenItems();
    {
        std::lock_guard<std::mutex> state(mutex);
        written = true;
    }
    changed.notify_all();
    pass.join();
    MoGLContextLock::Destroy();
    MoGLContextLock::SwitchOn(false);

    EXPECT_FALSE(heldOut) << "the write waited for the pass to let the GL lock go";
    ASSERT_TRUE(items.count("pointer"));
    EXPECT_EQ(items.at("pointer"), screen(410, 310));
    EXPECT_EQ(handles(items), expectedHandles(0)) << "the handles the hover found";
}

// The camera moved by no input of the canvas's (a command, a resize): the
// frame drawn since says where the handles are now.
TEST_F(LayoutTestItemsTest, AFrameDrawnListsTheHandlesWhereItShowsThem) {
    {
        MoGLImageHost view(panel->OpenGLDrawer);
        view.MouseMove(0, 410, 310);
    }
    ASSERT_EQ(handles(writtenItems()), expectedHandles(0));
    makeView(800, 600);
    core.camera.setCameraPos(50, 0);
    render();
    const std::map<std::string, Point> items = writtenItems();
    EXPECT_EQ(handles(items), expectedHandles(-50));
    ASSERT_TRUE(items.count("pointer"));
    EXPECT_EQ(items.at("pointer"), screen(410, 310)) << "the pointer stays where the canvas took it";
}

}  // namespace
