// Shader objects and programs: sources with a byte-order mark, missing
// files, failed links logged once, and who owns which shader.

#include "GLTestSupport.h"

#include "app/gl/MoGLShader.h"
#include "app/gl/MoGLStartup.h"

#include <GL/glew.h>

#include <cstdlib>
#include <fstream>

namespace {

const char* kVertex = "#version 120\nvoid main() { gl_Position = ftransform(); }\n";
const char* kFragment = "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n";

class ShaderTest : public GLViewFixture {
protected:
    // Cases run in parallel with one HOME: each writes files of its own.
    UnicodeString write(const std::string& name, const std::string& text) {
        const std::string path = std::string(std::getenv("HOME")) + "/" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name;
        std::ofstream(path, std::ios::binary) << text;
        return UnicodeString(path);
    }
};

TEST_F(ShaderTest, ByteOrderMarkCompilesLikePlainSource) {
    const UnicodeString plain = write("plain.vert", kVertex);
    const UnicodeString marked = write("marked.vert", std::string("\xEF\xBB\xBF") + kVertex);
    inPass([&] {
        MoGL_checkError();   // each object polls the error state after its own calls
        MoGLVertexShader a(plain), b(marked);
        EXPECT_FALSE(a.isFailed());
        EXPECT_FALSE(b.isFailed());
        EXPECT_EQ(b.Compile(), 0);
    });
    EXPECT_EQ(log.count("GLSL Compile"), 0);
}

TEST_F(ShaderTest, MissingFileLogsOneOpenLineAndOneCompileLine) {
    const UnicodeString missing = write("x", "") + ".nowhere";
    inPass([&] {
        MoGLFragmentShader shader(missing);
        EXPECT_TRUE(shader.isFailed());
        EXPECT_EQ(shader.Compile(), -1);   // a second failure is not logged again
    });
    EXPECT_EQ(log.count("ShaderObject::ShaderObject(): cannot open file: " + missing.ToUtf8()), 1);
    EXPECT_EQ(log.count("GLSL Compile: cannot compile shader: " + missing.ToUtf8()), 1);
}

TEST_F(ShaderTest, FailedLinkIsLoggedOnceAndUseStillRuns) {
    const UnicodeString broken = write("broken.frag", "#version 120\nvoid notMain() {}\n");
    inPass([&] {
        MoGLShaderProgram program;
        program.Attach(new MoGLFragmentShader(broken));
        MoGL_checkError();   // the failed compile leaves no GL error, but be sure
        EXPECT_EQ(program.Link(), -1);
        EXPECT_EQ(program.Link(), -1);
        program.Use();   // still calls GL; its own line only if GL reports an error
        program.Use();
        glUseProgramObjectARB(0);
    });
    EXPECT_EQ(log.count("MOOpenGLProgramObject: cannot link shader object\n"), 1);
    EXPECT_LE(log.count("MOOpenGLProgramObject: glUseProgramObjectARB"), 1);
}

TEST_F(ShaderTest, ProgramOwnsOnlyTheShaderAttachedLast) {
    const UnicodeString vertex = write("v.vert", kVertex);
    const UnicodeString fragment = write("f.frag", kFragment);
    inPass([&] {
        MoGL_checkError();
        auto* first = new MoGLVertexShader(vertex);
        auto* last = new MoGLFragmentShader(fragment);
        const GLuint firstHandle = first->getHandle(), lastHandle = last->getHandle();
        {
            MoGLShaderProgram program;
            program.Attach(first);
            program.Attach(last);
            EXPECT_EQ(program.Link(), 0);
            program.Use();
            glUseProgramObjectARB(0);
        }
        EXPECT_TRUE(glIsShader(firstHandle));
        EXPECT_FALSE(glIsShader(lastHandle));
        delete first;
    });
}

}  // namespace
