#pragma once
// The catalogue of custom part shaders: shader descriptions
// ("*.mo-shaderinfo") found in a list of seek folders, one GL program each,
// built while the GL layer displays a frame. The lookups run on the
// user-interface thread without the lock; the tables change only inside a
// display, while Reload keeps that thread waiting.

#include "app/settings/MoShaderInfo.h"
#include "platform/rtl/UnicodeString.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class MoGLShaderProgram;

class MoShader {
public:
    using Info = MoShaderParamInfo;

    ~MoShader();
    void releaseGL();

    // "system::" leads the id and the name of a system shader.
    UnicodeString id;
    UnicodeString name;
    UnicodeString vsPath;
    UnicodeString fsPath;
    bool isSystem = false;
    MoGLShaderProgram* program = nullptr;   // owns the shader attached last
    bool linkFailed = false;                // built on first use, and it did not link
    Info info;
};

class MoShaderMng {
public:
    struct SeekPath {
        UnicodeString path;
        bool isSystem = false;
        bool recursive = false;
    };

    static MoShaderMng* GetSelf();
    ~MoShaderMng();

    // Set by a process that draws and lists no shader (the developer tool):
    // a shader's program is built when a part first uses it, so that the
    // shaders no part uses cost no compiling and no memory; one that does
    // not link is left out then, and its name stays known.
    bool buildOnFirstUse = false;

    void AddSeekPath(const UnicodeString& path, bool isSystem, bool recursive);
    void ClearSeekPath();
    // Needs a current GL context.
    void LoadFromSeekPath();
    bool IsNeedUpdate() const { return needUpdate.load(); }
    // Per-frame upkeep on the render thread: rebuilds when asked to.
    void Update();
    // Asks the render thread to rebuild everything and waits until it has;
    // without a running render thread the next display rebuilds. After ten
    // seconds without a display the request is withdrawn.
    void Reload();

    // Empty text, null or nothing for an unknown id or name. With
    // buildOnFirstUse, GetProgramObject builds the program and needs a
    // current GL context.
    UnicodeString GetShaderIdFromName(const UnicodeString& name) const;
    UnicodeString GetShaderName(const UnicodeString& id) const;
    MoGLShaderProgram* GetProgramObject(const UnicodeString& id) const;
    const MoShader::Info* GetInfo(const UnicodeString& id) const;
    // The names of the loaded shaders that are not system shaders, in id order.
    void GetLoadedShaderNameAll(std::vector<UnicodeString>& names) const;

private:
    MoShaderMng() = default;
    void AddShader(const UnicodeString& path, bool isSystem);
    // Needs a current GL context; false when the program does not link.
    static bool build(MoShader& shader);
    void releaseAll();

    std::atomic<bool> needUpdate{false};
    std::vector<SeekPath> seekPaths;
    std::map<UnicodeString, std::unique_ptr<MoShader>> shaders;
    std::map<UnicodeString, UnicodeString> shaderIdsByName;
};
