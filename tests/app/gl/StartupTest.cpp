// GL start-up: the version decision and its question, the extension text,
// the begin-display step's one-time work, and the power-of-two helpers.

#include "GLTestSupport.h"

#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/gl/MoGLFont.h"
#include "app/gl/MoGLStartup.h"
#include "app/gl/MoGLTask.h"
#include "app/gl/MoShaderMng.h"
#include "platform/rtl/SysUtils.h"

namespace {

// The answers read the opposite way to a plain confirmation: No lets the start go on and Yes makes
// the function return false. "1.9" with Yes therefore ends with shaderReady false, while drawable
// is still set because it follows the version alone. "2.0" is already asked about, "2.1" is not.
TEST(GLStartupTest, VersionDecisionAsksForOldOrMissingVersions) {
    struct Case {
        const char* version;
        int answer;
        bool result, asked, drawable, shaderReady;
    } cases[] = {
        {"2.1 Mesa 9.0", MoQueryResult::Yes, true, false, true, true},
        {"4.5 (Compatibility Profile) Mesa", MoQueryResult::Yes, true, false, true, true},
        {"2.0", MoQueryResult::No, true, true, true, true},
        {"1.3", MoQueryResult::No, true, true, false, true},
        {"1.4", MoQueryResult::No, true, true, false, true},   // 1.4 as a float is below 1.4
        {"1.5", MoQueryResult::No, true, true, true, true},
        {"1.9", MoQueryResult::Yes, false, true, true, false},
        {nullptr, MoQueryResult::No, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "(none)");
        // A presenter made per case starts with no requests, so the count below belongs to this
        // case alone.
        MoRecordingMessagePresenter presenter(c.answer);
        // Both flags are globals. Without the reset, the true left by "2.0" would still stand when
        // "1.3" expects drawable to be false.
        gShaderReady = gOpenGLDrawable = false;
        EXPECT_EQ(MoGL_acceptOpenGLVersion(c.version, "???"), c.result);
        EXPECT_EQ(presenter.requests().size(), c.asked ? 1u : 0u);
        EXPECT_EQ(gOpenGLDrawable, c.drawable);
        EXPECT_EQ(gShaderReady, c.shaderReady);
        if (c.asked) {
            const auto& args = presenter.requests()[0].arguments;
            // Stops the test here if an argument is missing, before the reads by index.
            ASSERT_EQ(args.size(), 2u);
            EXPECT_EQ(args[0], UnicodeString(c.version ? c.version : "???"));
            EXPECT_EQ(args[1], UnicodeString("???"));
        }
    }
}

TEST(GLStartupTest, WithoutGlewEveryExtensionIsReportedInTableOrder) {
    LogRecorder log;
    // The check looks at this flag, so clearing it is enough to make all thirteen entries
    // unavailable without a GL view.
    gGlewInitialized = false;
    EXPECT_FALSE(MoGL_checkExtensions());
    const UnicodeString text = MoGL_UnavailableExtensionMessage();
    const auto lines = SplitString(text, u"\n");
    ASSERT_EQ(lines.size(), 14u);   // thirteen lines, each ended by a line feed
    EXPECT_EQ(lines[0], UnicodeString("GLEW_EXT_blend_subtract is not available. Alpha blend(sub) cannot work."));
    // An entry with no stated consequence still keeps the space after the full stop.
    EXPECT_EQ(lines[5], UnicodeString("GLEW_ARB_vertex_buffer_object is not available. "));
    EXPECT_EQ(lines[12], UnicodeString("GLEW_EXT_framebuffer_object is not available. Rendering cannot work."));
    EXPECT_TRUE(lines[13].IsEmpty());
    EXPECT_EQ(log.count("GLEW_"), 13);
    EXPECT_EQ(MoGL_checkGLSL(), -1);
}

// Conversion rounds up: 1000 gives 1024 and 1024 stays. Zero and negative sizes give 1 but do not
// count as powers of two. At 1 << 30 the two helpers part: it is a valid result of the conversion,
// yet the test for a power answers false.
TEST(GLStartupTest, PowersOfTwo) {
    struct Case {
        std::int32_t n, pow2;
        bool isPow2;
    } cases[] = {
        {-5, 1, false}, {0, 1, false}, {1, 1, true}, {3, 4, false}, {1000, 1024, false}, {1024, 1024, true},
        {(1 << 29) + 1, 1 << 30, false}, {1 << 29, 1 << 29, true}, {1 << 30, 1 << 30, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoGL_convPow2(c.n), c.pow2) << c.n;
        EXPECT_EQ(MoGL_isPow2(c.n), c.isPow2) << c.n;
    }
}

// Reading stops at the first character that cannot continue the number, so "1.2.3" gives 1.2. Text
// that starts with a letter gives 0.0.
TEST(GLStartupTest, LeadingNumberOfVersionTexts) {
    EXPECT_DOUBLE_EQ(MoGL_leadingNumber("2.1 Mesa"), 2.1);
    EXPECT_DOUBLE_EQ(MoGL_leadingNumber("4.50"), 4.5);
    EXPECT_DOUBLE_EQ(MoGL_leadingNumber("1.20 NVIDIA"), 1.2);
    EXPECT_DOUBLE_EQ(MoGL_leadingNumber("OpenGL ES 3.2"), 0.0);
    EXPECT_DOUBLE_EQ(MoGL_leadingNumber("1.2.3"), 1.2);
}

class BeginDisplayTest : public GLViewFixture {};

TEST_F(BeginDisplayTest, FirstPassMakesRunnerFontAndShadersOnce) {
    inPass([] {});
    // Kept from the first pass so that the later passes can be checked for the same objects, not
    // merely for non-null ones.
    MoGLTaskRunner* runner = MoGLTaskRunner::myInst;
    MoGLFont* font = MoGLFont::Inst;
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->texture, 0u);
    // The bundle's default shader is found and links.
    EXPECT_NE(MoShaderMng::GetSelf()->GetProgramObject(u"default"), nullptr);
    inPass([] {});
    inPass([] {});
    EXPECT_EQ(MoGLTaskRunner::myInst, runner);
    EXPECT_EQ(MoGLFont::Inst, font);
    EXPECT_EQ(log.count("GlewInit Start"), 1);
    EXPECT_EQ(log.count("Create glpg object"), 1);
}

}  // namespace
