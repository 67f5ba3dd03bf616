#pragma once
// GL start-up and capability checks: the OpenGL version check at the first
// activation of a context, and the begin-display step of every render pass
// whose first call loads GLEW, checks the extensions and GLSL, registers the
// shader folders and makes the task runner and the bitmap font.

#include "app/foundation/MoPow2.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <string>

struct STOpenGLCheck {
    std::string vendor;
    std::string renderer;
    std::string version;
};

extern bool gShaderReady;
extern bool gOpenGLDrawable;
extern bool gGlewInitialized;
extern bool gGLInitialized;
extern bool gGLReady;
extern bool gDisplayBegun;
extern bool gGLDisplayEnabled;
extern UnicodeString gUnavailableExtensionMessage;
extern STOpenGLCheck gOpenGLCheck;

bool MoGL_checkOpenGLVersion();
// The decision of the version check on the driver's version text (null when
// it gave none) and the vendor text shown in the question.
bool MoGL_acceptOpenGLVersion(const char* version, const std::string& vendorText);
bool MoGL_begniDisplay();
bool MoGL_initialize();
bool MoGL_checkExtensions();
std::int32_t MoGL_checkGLSL();
unsigned int MoGL_checkError();
void MoGL_finalize();
UnicodeString MoGL_UnavailableExtensionMessage();
bool MoGL_isShaderReady();
bool MoGL_isGlewInitialized();
std::string getOpenGLVender();
std::string getOpenGLRenderer();
std::string getOpenGLVersion();

// The leading decimal number of a version text ("2.1 Mesa" gives 2.1); 0
// when the text does not start with one.
double MoGL_leadingNumber(const char* text);
