/*
 * Writes small shader descriptions into temporary folders, points the shared shader manager at
 * them and checks which programs, names and warnings come out. The fixture supplies the GL context
 * through inPass() and the shader sources on disk. The tests differ in who completes a load: an
 * explicit Update() within a pass, the running render thread, or the first lookup of a program.
 */
#include "app/foundation/MoPath.h"
#include "app/foundation/MoShellUtil.h"
#include "app/gl/MoGLShader.h"
#include "app/gl/MoShaderMng.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/app/gl/GLTestSupport.h"

#include "tests/app/settings/MoSettingsTestUtil.h"

#include <algorithm>
#include <filesystem>

namespace {

// Shader folders of the test, with the shipped grayscale sources.
class MoShaderMngTest : public GLViewFixture {
protected:
    void SetUp() override {
        GLViewFixture::SetUp();
        inPass([] {});   // the GL layer's first display configures the manager
        // Each folder whose descriptions are to be built gets its own copy of the sources. The
        // plugins folder itself gets none, as its one description repeats an id already taken.
        for (const char* name : {"grayscale.vert", "grayscale.frag"})
            for (const char* sub : {"bundle", "plugins/sub", "system"}) {
                std::filesystem::create_directories(folder.folder() / sub);
                std::filesystem::copy_file(MoGetBundleResourcePath(u"shader/" + UnicodeString(name)).ToUtf8(),
                                           folder.folder() / sub / name);
            }
        moWriteFile(folder.file("bundle/broken.frag"), "#version 120\nvoid main() { this is no shader }\n");
    }
    // inPass() goes through gGLViewManager, which the base TearDown destroys, so the manager has
    // to be emptied first.
    void TearDown() override {
        MoShaderMng* shaders = MoShaderMng::GetSelf();
        inPass([shaders] {
            shaders->ClearSeekPath();
            shaders->Update();
        });
        GLViewFixture::TearDown();
    }

    // Completes a description with the vertex shader, and with the grayscale fragment shader
    // unless the given lines name their own, as beta does with broken.frag. The lines must end
    // with a newline, or the vs entry would join the last of them.
    void describe(const std::string& file, const std::string& lines) {
        moWriteFile(folder.file(file), lines + "vs: grayscale.vert\n" +
                                           (lines.find("fs:") == std::string::npos ? "fs: grayscale.frag\n" : ""));
    }

    MoTestTexts texts;
    MoTestFolder folder;
};

} // namespace

TEST_F(MoShaderMngTest, DescriptionsFromTheSeekFoldersBuildPrograms) {
    // The range is reversed on purpose: with min 5 and max 2, the loaded max is expected to be 5.
    describe("bundle/a.mo-shaderinfo", "id: alpha\nname: A\np1enable: 1\np1min: 5\np1max: 2\n");
    describe("bundle/b.mo-shaderinfo", "id: beta\nname-en: Beta\nfs: broken.frag\n");
    // Only the id clashes here, and in c.mo-shaderinfo only the name, so each of the two warnings
    // is expected exactly once.
    describe("plugins/again.mo-shaderinfo", "id: alpha\nname: Other\n");
    describe("plugins/sub/c.mo-shaderinfo", "id: gamma\nname: A\n");
    describe("plugins/sub/d.mo-shaderinfo", "id: delta\nname: D\n");
    describe("system/s.mo-shaderinfo", "id: alpha\nname: A\n");
    MoShaderMng* shaders = MoShaderMng::GetSelf();
    LogRecorder warnings;
    inPass([&] {
        shaders->ClearSeekPath();
        // The folders are added in order of precedence: bundle's alpha is met before the one in
        // plugins. The last flag takes in subfolders, which is how plugins/sub is reached; the
        // middle one puts system:: before ids and names, so the system alpha clashes with nothing.
        shaders->AddSeekPath(folder.path("bundle"), false, false);
        shaders->AddSeekPath(folder.path("plugins"), false, true);
        shaders->AddSeekPath(folder.path("system"), true, false);
        shaders->AddSeekPath(folder.path("no such folder"), false, true);
        shaders->Reload();   // no render thread: the flag waits for this display
        EXPECT_TRUE(shaders->IsNeedUpdate());
        shaders->Update();
    });
    EXPECT_FALSE(shaders->IsNeedUpdate());
    EXPECT_NE(shaders->GetProgramObject(u"alpha"), nullptr);
    EXPECT_NE(shaders->GetProgramObject(u"delta"), nullptr);
    EXPECT_NE(shaders->GetProgramObject(u"system::alpha"), nullptr);
    EXPECT_EQ(shaders->GetProgramObject(u"gamma"), nullptr) << "its name was taken";
    // A shader that does not link is dropped; its name stays known.
    EXPECT_EQ(shaders->GetProgramObject(u"beta"), nullptr);
    EXPECT_EQ(shaders->GetShaderIdFromName(u"Beta"), u"beta");
    EXPECT_EQ(shaders->GetShaderName(u"beta"), u"");
    EXPECT_EQ(shaders->GetShaderName(u"system::alpha"), u"system::A");
    // The old entry shows that the list is replaced, not appended to. Beta is absent because it
    // failed to link, and system::A is not listed either.
    std::vector<UnicodeString> names{u"stale"};
    shaders->GetLoadedShaderNameAll(names);
    EXPECT_EQ(names, (std::vector<UnicodeString>{u"A", u"D"}));
    const MoShader::Info* info = shaders->GetInfo(u"alpha");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->enable[0]);
    EXPECT_EQ(info->max[0], 5.0f);
    EXPECT_EQ(shaders->GetInfo(u"none"), nullptr);
    EXPECT_EQ(warnings.count("A shader with the same id already exists."), 1);
    EXPECT_EQ(warnings.count("A shader with the same name already exists."), 1);
    bool namesPluginFile = false;
    for (const std::string& line : warnings.lines()) namesPluginFile |= line.find("again.mo-shaderinfo") != std::string::npos;
    EXPECT_TRUE(namesPluginFile);
}

TEST_F(MoShaderMngTest, ReloadWaitsForTheRenderThread) {
    describe("bundle/a.mo-shaderinfo", "id: alpha\nname: A\n");
    MoShaderMng* shaders = MoShaderMng::GetSelf();
    inPass([&] {
        shaders->ClearSeekPath();
        shaders->AddSeekPath(folder.path("bundle"), false, false);
    });
    needsRender = true;   // as the main view answers while a reload is pending
    gGLViewManager->BeginThread();
    // Returns only once the render thread has done the update, so the checks below need no wait of
    // their own.
    shaders->Reload();
    EXPECT_FALSE(shaders->IsNeedUpdate());
    EXPECT_NE(shaders->GetProgramObject(u"alpha"), nullptr);
    describe("bundle/z.mo-shaderinfo", "id: zeta\nname: Z\n");
    // The folder is read again, which finds zeta; the second call in a row must also return with
    // nothing left pending.
    shaders->Reload();
    shaders->Reload();
    EXPECT_FALSE(shaders->IsNeedUpdate());
    EXPECT_NE(shaders->GetProgramObject(u"zeta"), nullptr);
    gGLViewManager->EndThread();
}

// Built on first use, as the developer tool has them: loading needs no GL,
// a program comes with its first lookup and is the same after, and one that
// does not link is left out once asked for, its name still known.
TEST_F(MoShaderMngTest, ProgramsBuiltOnFirstUseComeWithTheirFirstLookup) {
    describe("bundle/a.mo-shaderinfo", "id: alpha\nname: A\n");
    describe("bundle/b.mo-shaderinfo", "id: beta\nname: Beta\nfs: broken.frag\n");
    MoShaderMng* shaders = MoShaderMng::GetSelf();
    // Set before loading, since LoadFromSeekPath() runs outside a pass here and must not build
    // anything.
    shaders->buildOnFirstUse = true;
    shaders->ClearSeekPath();
    shaders->AddSeekPath(folder.path("bundle"), false, false);
    shaders->LoadFromSeekPath();   // no context is current here
    std::vector<UnicodeString> names;
    shaders->GetLoadedShaderNameAll(names);
    // Beta is listed too: nothing has been compiled yet, so its broken source has not shown.
    for (const char16_t* name : {u"A", u"Beta"})
        EXPECT_NE(std::find(names.begin(), names.end(), UnicodeString(name)), names.end()) << "listed before use";
    MoGLShaderProgram* alpha = nullptr;
    MoGLShaderProgram* again = nullptr;
    // Starts as a non-null dummy, so the null seen later must come from the lookup.
    MoGLShaderProgram* beta = reinterpret_cast<MoGLShaderProgram*>(1);
    inPass([&] {
        alpha = shaders->GetProgramObject(u"alpha");
        again = shaders->GetProgramObject(u"alpha");
        beta = shaders->GetProgramObject(u"beta");
    });
    EXPECT_NE(alpha, nullptr);
    EXPECT_EQ(again, alpha);
    EXPECT_EQ(beta, nullptr);
    // Asked outside a pass: the failure is remembered, so no context is needed.
    EXPECT_EQ(shaders->GetProgramObject(u"beta"), nullptr) << "not built again";
    EXPECT_EQ(shaders->GetShaderIdFromName(u"Beta"), u"beta");
    // The manager is reached through GetSelf() and not owned by the fixture, so the switch is put
    // back.
    shaders->buildOnFirstUse = false;
}
