/*
 * Decides whether the driver is good enough, and prepares GL once for all later render passes.
 * MoGL_checkOpenGLVersion gathers the driver's texts and leaves the verdict to
 * MoGL_acceptOpenGLVersion, which may ask the user. MoGL_begniDisplay runs MoGL_initialize on its
 * first call, where GLEW has to be loaded before the extension and GLSL checks can read its flags.
 * The outcome stays in global flags, so a failed start is remembered and not tried again in each
 * pass.
 */
#include "app/gl/MoGLStartup.h"

#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoShellUtil.h"
#include "app/gl/MoGLFont.h"
#include "app/gl/MoGLTask.h"
#include "app/gl/MoShaderMng.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/rtl/MoDecimalText.h"

#include <GL/glew.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

bool gShaderReady = false;
bool gOpenGLDrawable = false;
bool gGlewInitialized = false;
// Means that initialisation was attempted, not that it succeeded; gGLReady tells about success.
bool gGLInitialized = false;
// Starts true and is cleared when MoGL_initialize fails inside MoGL_begniDisplay. Nothing here
// sets it back.
bool gGLReady = true;
bool gDisplayBegun = false;
bool gGLDisplayEnabled = true;
UnicodeString gUnavailableExtensionMessage;
STOpenGLCheck gOpenGLCheck;

namespace {

const char* glString(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

}  // namespace

// Takes digits up to the first other character or second point: "4.6.0 Core" gives 4.6 and "2e5"
// gives 2. The text must not be null.
double MoGL_leadingNumber(const char* text) {
    // A version number is decimal digits with one point, never an exponent.
    std::string number;
    bool point = false;
    for (const char* p = text; *p; ++p) {
        if (*p >= '0' && *p <= '9')
            number += *p;
        else if (*p == '.' && !point) {
            point = true;
            number += *p;
        } else
            break;
    }
    double value = 0.0;
    MoReadDecimalPrefix(number, value);
    return value;
}

bool MoGL_checkOpenGLVersion() {
    // Stands in for a missing vendor in the question only; gOpenGLCheck.vendor then stays empty.
    std::string vendorText = "???";
    if (const char* vendor = glString(GL_VENDOR)) {
        vendorText = vendor;
        gOpenGLCheck.vendor = vendor;
        writeLog(MoLogLevel::info, "OpenGL VENDOR: %s", {vendorText});
    }
    if (const char* renderer = glString(GL_RENDERER)) {
        gOpenGLCheck.renderer = renderer;
        writeLog(MoLogLevel::info, "OpenGL RENDERER: %s", {gOpenGLCheck.renderer});
    }
    if (const char* version = glString(GL_VERSION)) {
        gOpenGLCheck.version = version;
        writeLog(MoLogLevel::info, "OpenGL VERSION: %s", {gOpenGLCheck.version});
    }
    // The version goes on even when it is null, so that the user is still asked.
    return MoGL_acceptOpenGLVersion(glString(GL_VERSION), vendorText);
}

bool MoGL_acceptOpenGLVersion(const char* version, const std::string& vendorText) {
    // A driver without a version text is asked about like a too old one
    // ("???"), instead of ending the program without a word.
    const std::string versionText = version ? version : "???";
    const double v = version ? MoGL_leadingNumber(version) : 0.0;
    // Compared as one decimal number: "3.0" passes without a question, "2.0" leads to it.
    if (v >= 2.1) {
        gShaderReady = true;
        gOpenGLDrawable = true;
        return true;
    }
    // Set before the question, so the answer does not change it. A 1.5 driver gives true, a
    // missing version, read as 0, gives false.
    gOpenGLDrawable = !(static_cast<double>(static_cast<float>(v)) < 1.4);
    const int answer = showMessage(MoMessageId::QueryOpenGLInitError, {versionText, vendorText});
    // No means to carry on in spite of the version, and shaders then count as ready. Any other
    // answer refuses the driver.
    if (answer == MoQueryResult::No) {
        gShaderReady = true;
        return true;
    }
    gShaderReady = false;
    return false;
}

bool MoGL_begniDisplay() {
    // Takes a pending GL error off the queue, so that the steps below are not blamed for it.
    MoGL_checkError();
    if (!gDisplayBegun) {
        // Comes first because constructing any MoGLTask takes its serial from this runner.
        if (!MoGLTaskRunner::myInst)
            MoGLTaskRunner::myInst = new MoGLTaskRunner;
        if (!gGLInitialized && !MoGL_initialize())
            gGLReady = false;
        if (!MoGLFont::Inst)
            new MoGLFont;
        // Tested again because the pointer from new is not stored here; Inst may still be null.
        if (MoGLFont::Inst)
            MoGLFont::Inst->CreateTexture();
        // Set even after a failed initialisation, so the block runs once and later passes only
        // return the remembered gGLReady.
        gDisplayBegun = true;
    }
    MoShaderMng::GetSelf()->Update();
    return gGLReady;
}

// Needs a current context. A missing extension makes the result false but the shaders are still
// loaded, while a failed GLSL check returns before any shader folder is registered.
bool MoGL_initialize() {
    try {
        bool result = true;
        writeLog(MoLogLevel::info, "GlewInit Start");
        // Must be set before glewInit, which reads it to decide how entry points are looked up.
        glewExperimental = GL_TRUE;
        const GLenum code = glewInit();
        if (MoGLPlatform::IsGlewInitSuccess(code)) {
            gGlewInitialized = true;
        } else {
            const std::string error = reinterpret_cast<const char*>(glewGetErrorString(code));
            writeLog(MoLogLevel::info, "glewInit error %s", {error});
            // No early return: with this flag false the extension check reports everything as
            // missing, and MoGL_checkGLSL then ends the start-up.
            gGlewInitialized = false;
        }
        writeLog(MoLogLevel::info, "OpenGL Ext Check");
        if (!MoGL_checkExtensions()) {
            writeLog(MoLogLevel::info, "OpenGL Ext Check Error");
            result = false;
        }
        writeLog(MoLogLevel::info, "GlewInit End");
        gGLInitialized = true;
        writeLog(MoLogLevel::info, "Shader Check");
        if (MoGL_checkGLSL() == -1)
            return false;
        writeLog(MoLogLevel::info, "Create glpg object");
        MoShaderMng* shaders = MoShaderMng::GetSelf();
        shaders->ClearSeekPath();
        shaders->AddSeekPath(MoGetBundleResourcePath("shader"), false, false);
        shaders->AddSeekPath(MoPath::combine(getProductDataFolder(false), "plugins/shaders"), false, true);
        // Both folders have to be registered by now, the bundled one first.
        shaders->LoadFromSeekPath();
        return result;
    } catch (...) {
        // An exception counts as an attempt too, so MoGL_begniDisplay will not run this again.
        gGLInitialized = true;
        return false;
    }
}

// Goes through the whole table instead of stopping at the first gap, so the user's message names
// every missing extension. One gap is enough for false: without GLEW_EXT_blend_subtract alone,
// MoGL_begniDisplay returns false in every pass.
bool MoGL_checkExtensions() {
    struct Check {
        bool available;
        const char* message;
    };
    // With GLEW not loaded every flag reads as unavailable.
    const bool loaded = gGlewInitialized;
    const Check checks[] = {
        {loaded && GLEW_EXT_blend_subtract, "GLEW_EXT_blend_subtract is not available. Alpha blend(sub) cannot work."},
        {loaded && GLEW_ARB_texture_env_combine,
         "GLEW_ARB_texture_env_combine is not available. Parts color may not work correctly."},
        {loaded && GLEW_ARB_shading_language_100,
         "GLEW_ARB_shading_language_100 is not available. Custom shader cannot work."},
        {loaded && GLEW_ARB_vertex_program, "GLEW_ARB_vertex_program is not available. Custom shader cannot work."},
        {loaded && GLEW_ARB_fragment_program,
         "GLEW_ARB_fragment_program is not available. Custom shader cannot work."},
        {loaded && GLEW_ARB_vertex_buffer_object, "GLEW_ARB_vertex_buffer_object is not available. "},
        {loaded && GLEW_ARB_vertex_shader, "GLEW_ARB_vertex_shader is not available. Cannot draw sprite."},
        {loaded && GLEW_ARB_fragment_shader, "GLEW_ARB_fragment_shader is not available. Cannot draw sprite."},
        {loaded && GLEW_ARB_texture_non_power_of_two,
         "GLEW_ARB_texture_non_power_of_two is not available. Non power of two texture cannot be used."},
        {loaded && GLEW_ARB_texture_rectangle,
         "GLEW_ARB_texture_rectangle is not available. Not square and NPOT texture cannot be used."},
        {loaded && GLEW_ARB_draw_buffers, "GLEW_ARB_draw_buffers is not available. "},
        {loaded && GLEW_ARB_pixel_buffer_object, "GLEW_ARB_pixel_buffer_object is not available. "},
        {loaded && GLEW_EXT_framebuffer_object,
         "GLEW_EXT_framebuffer_object is not available. Rendering cannot work."},
    };
    bool result = true;
    for (const Check& check : checks) {
        if (check.available)
            continue;
        // Appended, never cleared here, so a second call would add the same lines again.
        gUnavailableExtensionMessage += UnicodeString(check.message) + u"\n";
        writeLog(MoLogLevel::warning, check.message, {gMoNoArgsId});
        result = false;
    }
    return result;
}

std::int32_t MoGL_checkGLSL() {
    const bool loaded = gGlewInitialized;
    // No log line of its own: MoGL_checkExtensions has already warned about this extension when
    // MoGL_initialize gets here.
    if (!(loaded && GLEW_ARB_texture_rectangle))
        return -1;
    if (!(loaded && GLEW_ARB_vertex_shader) || !(loaded && GLEW_ARB_fragment_shader)) {
        writeLog(MoLogLevel::error, "GLSL not ready");
        return -1;
    }
    const char* text = glString(GL_SHADING_LANGUAGE_VERSION);
    // With both shader extensions present, a driver that gives no GLSL version is accepted.
    if (!text)
        return 0;
    const std::string version = text;
    // "1.10" is refused, "4.60" passes.
    if (MoGL_leadingNumber(text) < 1.2) {
        writeLog(MoLogLevel::error, "GLSL ready ... version %s NG.", {version});
        return -1;
    }
    writeLog(MoLogLevel::info, "GLSL ready ... version %s OK.", {version});
    return 0;
}

// Reading an error also clears it, so a second call does not return the same one.
unsigned int MoGL_checkError() { return glGetError(); }

namespace {
// Atomic, so that MoLastGLError can be asked from any thread without a context.
std::atomic<unsigned int> sLastGLError{0};
}

unsigned int MoCheckGLError() {
    const unsigned int error = glGetError();
    // A call that finds no error keeps the record: after GL_INVALID_OPERATION and then a clean
    // call, this returns GL_NO_ERROR while MoLastGLError still gives GL_INVALID_OPERATION.
    if (error != GL_NO_ERROR && error != sLastGLError.load()) sLastGLError.store(error);
    return error;
}

unsigned int MoLastGLError() { return sLastGLError.load(); }

void MoGL_finalize() {}

UnicodeString MoGL_UnavailableExtensionMessage() { return gUnavailableExtensionMessage; }
bool MoGL_isShaderReady() { return gShaderReady; }
bool MoGL_isGlewInitialized() { return gGlewInitialized; }
// This and the next two are empty until MoGL_checkOpenGLVersion has received the text from the
// driver.
std::string getOpenGLVender() { return gOpenGLCheck.vendor; }
std::string getOpenGLRenderer() { return gOpenGLCheck.renderer; }
std::string getOpenGLVersion() { return gOpenGLCheck.version; }

