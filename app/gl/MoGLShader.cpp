/*
 * Compiles a shader while its object is being constructed, and lets a program attach, link and use
 * the result. Failures do not stop a sequence: they set the failed flag and a bit in a mask, so
 * callers ask isFailed or look at the return codes. All of it, the destructors included, makes GL
 * calls and needs a current context.
 */
#include "app/gl/MoGLShader.h"

#include "app/foundation/MoLog.h"
#include "platform/rtl/MoFileRead.h"

#include <GL/glew.h>

namespace {

// The lines carry paths and GL texts that may hold "%": written as given.
void logLine(const UnicodeString& line) { writeLog(MoLogLevel::info, line, {gMoNoArgsId}); }

}  // namespace

MoGLShader::MoGLShader(const UnicodeString& path_, unsigned int type) : path(path_) {
    handle = glCreateShaderObjectARB(type);
    if (glGetError() != GL_NO_ERROR)
        fail(1, "MOOpenGLShader : cannot create shader object: " + path);

    if (!MoReadWholeFile(path.ToUtf8().c_str(), source))
        fail(1, "ShaderObject::ShaderObject(): cannot open file: " + path);

    // The driver takes the text as UTF-8, which is the file's encoding
    // without its byte-order mark.
    std::string text = source;
    // The mark is not GLSL, and a compiler may reject a source that begins with it.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    const GLcharARB* strings[] = {text.c_str()};
    const GLint lengths[] = {static_cast<GLint>(text.size())};
    glShaderSourceARB(handle, 1, strings, lengths);
    if (glGetError() != GL_NO_ERROR)
        fail(1, "ShaderObject::ShaderObject(): cannot open file: " + path);
    // During construction this runs MoGLShader's own Compile, even if a derived class overrides
    // it.
    Compile();
}

MoGLShader::~MoGLShader() {
    if (handle)
        glDeleteObjectARB(handle);
}

// Each kind of failure has its own bit. After fail(1) and fail(2) the mask is 3, and another
// fail(2) logs nothing. Nothing here clears the mask or the flag.
void MoGLShader::fail(std::uint32_t bit, const UnicodeString& line) {
    if (!(reported & bit))
        logLine(line);
    reported |= bit;
    failed = true;
}

std::int32_t MoGLShader::Compile() {
    // An error still pending from earlier GL calls also ends the compile, with -1.
    if (glGetError() != GL_NO_ERROR) {
        fail(2, "GLSL Compile : errors ");
        return -1;
    }
    glCompileShaderARB(handle);
    // Starts at 0, so a query that writes nothing counts as a failed compile.
    GLint status = 0;
    glGetObjectParameterivARB(handle, GL_OBJECT_COMPILE_STATUS_ARB, &status);
    if (glGetError() != GL_NO_ERROR || status == 0) {
        fail(2, "GLSL Compile: cannot compile shader: " + path);
        return -1;
    }
    return 0;
}

MoGLVertexShader::MoGLVertexShader(const UnicodeString& path) : MoGLShader(path, GL_VERTEX_SHADER_ARB) {}

MoGLFragmentShader::MoGLFragmentShader(const UnicodeString& path) : MoGLShader(path, GL_FRAGMENT_SHADER_ARB) {}

MoGLShaderProgram::MoGLShaderProgram() {
    handle = glCreateProgramObjectARB();
    if (glGetError() != GL_NO_ERROR)
        fail(1, "MOOpenGLProgramObject: cannot create .. glCreateProgramObjectARB ");
}

MoGLShaderProgram::~MoGLShaderProgram() {
    // Deleting the program detaches its shaders, so the shader deleted next is no longer held by
    // it.
    if (handle)
        glDeleteObjectARB(handle);
    delete lastAttached;
}

void MoGLShaderProgram::fail(std::uint32_t bit, const UnicodeString& line) {
    if (!(reported & bit))
        logLine(line);
    reported |= bit;
    failed = true;
}

void MoGLShaderProgram::Attach(MoGLShader* shader) {
    // Ownership passes even if attaching fails below. The shader must come from new, since the
    // destructor deletes it.
    lastAttached = shader;
    glAttachObjectARB(handle, shader->getHandle());
    if (glGetError() != GL_NO_ERROR)
        fail(4, "MOOpenGLProgramObject: Attach error cannnot attach shader");
}

std::int32_t MoGLShaderProgram::Link() {
    if (glGetError() != GL_NO_ERROR) {
        fail(8, "MOOpenGLProgramObject: Link error");
        return -1;
    }
    glLinkProgramARB(handle);
    GLint status = 0;
    glGetObjectParameterivARB(handle, GL_OBJECT_LINK_STATUS_ARB, &status);
    if (glGetError() != GL_NO_ERROR || status == 0) {
        fail(8, "MOOpenGLProgramObject: cannot link shader object\n");
        return -1;
    }
    return 0;
}

// The program stays current afterwards; nothing here restores the one used before.
void MoGLShaderProgram::Use() {
    glUseProgramObjectARB(handle);
    if (glGetError() != GL_NO_ERROR)
        fail(16, "MOOpenGLProgramObject: glUseProgramObjectARB cannot use object\n");
}
