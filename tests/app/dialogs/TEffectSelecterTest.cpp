// The effect chooser on a copy of the hero project: the project's effects
// listed (a missing file in orange, never chosen), the highlighted one
// played looping on view slot 2 (drawn off screen, EGL, and read back), the
// result the last effect highlighted whichever way the window is left.

#include "app/dialogs/TEffectSelecter.h"
#include "app/editing/MoController.h"
#include "app/effectrender/MoEffectRuntime.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/settings/MoOptions.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/app/project/MoFixtureProject.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <utility>

namespace {

class EffectSelecter : public testing::Test {
protected:
    void SetUp() override {
        if (!Application->Initialized()) Application->Initialize();
        gOptions = &options;
        ensureProductDataFolder(false);
        initEnumDisplayNames();
        previousMaker = MoSetEffectRendererMaker(&MoMakeEffectRuntime);
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        ASSERT_TRUE(MoGLViewManager::Init(&mainView, [] { return false; }, [] {}, [](int, int) {}, [] {}));
        gGLViewManager->OpenView(0);
        gGLViewManager->RenderView(0, false);   // the first pass checks the GL and sets the layer up
        MoGLTextureManager::instance();
        // A copy of the hero project whose effect shows the cell c of body.
        const char* tmp = std::getenv("TMPDIR");
        copy = std::filesystem::path(tmp ? tmp : ".") / "effectselecter";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(std::filesystem::path(std::getenv("MOTILOOM_TEST_DATA")) / "project" / "hero", copy,
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path effect = copy / "effects" / "spark.moee";
        std::string text;
        {
            std::ifstream in(effect);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        for (std::size_t at; (at = text.find("<CellName></CellName>")) != std::string::npos;)
            text.replace(at, 21, "<CellName>c</CellName>");
        for (std::size_t at; (at = text.find("<CellMapName></CellMapName>")) != std::string::npos;)
            text.replace(at, 27, "<CellMapName>body.moce</CellMapName>");
        std::ofstream(effect) << text;
        const std::string path = (copy / "hero.mopj").string();
        project = new MoProject(UnicodeString(path.c_str()));
        gController.project = project;
        ASSERT_TRUE(moLoadFixtureProject(*project));
        missing = new MoEffectFile();
        missing->name = u"gone";
        missing->path = u"effects/gone.moee";
        missing->loadFailed = true;
        project->effects_[missing->path] = missing;
        selecter = std::make_unique<TEffectSelecter>(nullptr);
    }
    void TearDown() override {
        selecter.reset();
        gController.project = nullptr;
        delete project;
        if (gGLViewManager) {
            gGLViewManager->RenderView(0, true);
            gGLViewManager->Destroy();
        }
        MoGLTextureManager::destroy();
        MoSetEffectRendererMaker(previousMaker);
        gOptions = nullptr;
        std::filesystem::remove_all(copy);
    }
    // One pass of slot 2, then its picture (ARGB, top row first).
    std::unique_ptr<TBitmap> draw() {
        gGLViewManager->RenderView(2, false);
        MoGLContextLock lock;
        OpenGLContext& slot = gGLViewManager->Slot(2);
        std::vector<std::uint8_t> rgba(std::size_t(slot.width) * slot.height * 4);
        EXPECT_TRUE(slot.Activate());
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, slot.width, slot.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        slot.Deactivate();
        auto picture = std::make_unique<TBitmap>(slot.width, slot.height);
        TBitmapData data;
        picture->Map(TMapAccess::Write, data);
        for (int y = 0; y < slot.height; ++y)
            for (int x = 0; x < slot.width; ++x) {
                const std::uint8_t* p = &rgba[(std::size_t(slot.height - 1 - y) * slot.width + x) * 4];
                data.SetPixel(x, y, 0xFF000000u | (TAlphaColor(p[0]) << 16) | (TAlphaColor(p[1]) << 8) | p[2]);
            }
        picture->Unmap(data);
        return picture;
    }
    static std::set<TAlphaColor> colours(const TBitmap& picture) {
        std::set<TAlphaColor> seen;
        for (int y = 0; y < picture.Height(); y += 2)
            for (int x = 0; x < picture.Width(); x += 2) seen.insert(picture.Pixel(x, y));
        return seen;
    }
    static TListBoxItem* row(TEffectSelecter& shownSelecter, int index) { return shownSelecter.ListBox1->ListItems(index); }
    static TAlphaColor rowColour(TEffectSelecter& shownSelecter, int index) {
        auto* text = dynamic_cast<TText*>(row(shownSelecter, index)->Controls(0));
        return text ? text->Color() : 0;
    }
    static void whileShown(std::function<void(TEffectSelecter&)> act) {
        MoUiTest::Later([act] {
            ASSERT_NE(TEffectSelecter::Inst, nullptr);
            ASSERT_TRUE(TEffectSelecter::Inst->Visible());
            act(*TEffectSelecter::Inst);
        });
    }

    MoTestTexts texts;
    MoOptions options;
    MoEffectRendererMaker previousMaker = nullptr;
    MoGLOffscreenHost mainView{64, 64};
    std::filesystem::path copy;
    MoProject* project = nullptr;
    MoEffectFile* missing = nullptr;
    std::unique_ptr<TEffectSelecter> selecter;
};

TEST_F(EffectSelecter, PlaysTheHighlightedEffectAndReturnsTheLastOne) {
    whileShown([&](TEffectSelecter& shown) {
        ASSERT_EQ(shown.names().size(), 2u);
        EXPECT_EQ(shown.names()[0], u"(Unknown) by missing file: gone");
        EXPECT_EQ(shown.names()[1], u"spark");
        EXPECT_EQ(rowColour(shown, 0), 0xFFFF8C00u) << "a missing file in orange";
        EXPECT_EQ(rowColour(shown, 1), 0xFFFFFFFFu);
        EXPECT_EQ(shown.ListBox1->ItemIndex(), -1) << "the starting name is no effect of the project";
        EXPECT_FALSE(shown.previewPlaying());
        const std::set<TAlphaColor> stopped = colours(*draw());

        MoUiTest::Click(row(shown, 1));
        EXPECT_TRUE(shown.previewPlaying());
        EXPECT_EQ(shown.selectedName, u"spark");
        // A second of the effect, frame by frame at about 30 per second. The
        // last frame that adds to the grid and axes is kept: a slow run may
        // end the second in the effect's last frames, where every particle
        // has died.
        std::unique_ptr<TBitmap> frame;
        for (int i = 0; i <= 30; ++i) {
            if (i) MoUiTest::ProcessEvents(33);
            std::unique_ptr<TBitmap> next = draw();
            if (colours(*next).size() > stopped.size()) frame = std::move(next);
        }
        EXPECT_TRUE(frame) << "the playing effect adds to the grid and axes";
        if (frame) {
            const std::filesystem::path artifacts(MO_ARTIFACT_DIR);
            std::filesystem::create_directories(artifacts / "gl");
            MoBitmapFiles::SaveToFile(*frame, UnicodeString((artifacts / "gl" / "EffectSelecter.png").string().c_str()));
            // The form's picture shows the frame where the view lies over it.
            shown.GLDrawer->SetBitmap(frame.get());
            std::filesystem::create_directories(artifacts / "forms");
            MoUiTest::ProcessEvents(20);
            EXPECT_TRUE(
                MoUiTest::GrabToPng(&shown, UnicodeString((artifacts / "forms" / "EffectSelecter.png").string().c_str())));
            shown.GLDrawer->SetBitmap(nullptr);
        }

        // The missing file stops the preview and is never the result.
        MoUiTest::Click(row(shown, 0));
        EXPECT_FALSE(shown.previewPlaying());
        EXPECT_EQ(shown.selectedName, u"spark");
        MoUiTest::KeyPress(&shown, vkEscape);
    });
    EXPECT_EQ(TEffectSelecter::Choose(u"nothing"), u"spark");

    // The close box with nothing highlighted keeps the starting name; a
    // double click on the missing file does not close.
    whileShown([](TEffectSelecter& shown) {
        EXPECT_EQ(shown.ListBox1->ItemIndex(), 1) << "the starting effect is highlighted";
        EXPECT_TRUE(shown.previewPlaying());
        MoUiTest::DoubleClick(row(shown, 0));
        EXPECT_TRUE(shown.Visible());
        shown.ListBox1->SetItemIndex(-1);
        shown.Close();
    });
    EXPECT_EQ(TEffectSelecter::Choose(u"spark"), u"spark");

    whileShown([](TEffectSelecter& shown) { MoUiTest::DoubleClick(row(shown, 1)); });
    EXPECT_EQ(TEffectSelecter::Choose(u"nothing"), u"spark") << "a double click chooses and closes";
}

}  // namespace
