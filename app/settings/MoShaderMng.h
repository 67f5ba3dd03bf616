#pragma once
// The catalogue of custom part shaders: shader descriptions
// ("*.mo-shaderinfo") found in a list of seek folders, one GL program each,
// built while the GL layer displays a frame.

#include "platform/rtl/UnicodeString.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class MoGLShaderProgram;

class MoShader {
public:
    ~MoShader();
    void releaseGL();

    UnicodeString id;
    UnicodeString name;
    UnicodeString vsPath;
    UnicodeString fsPath;
    bool isSystem = false;
    MoGLShaderProgram* program = nullptr;   // owns the shader attached last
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

    void AddSeekPath(const UnicodeString& path, bool isSystem, bool recursive);
    void ClearSeekPath();
    // Needs a current GL context.
    void LoadFromSeekPath();
    bool IsNeedUpdate() const { return needUpdate.load(); }
    // Per-frame upkeep on the render thread: rebuilds when asked to.
    void Update();
    MoGLShaderProgram* GetProgramObject(const UnicodeString& id) const;

private:
    MoShaderMng() = default;
    void AddShader(const UnicodeString& path, bool isSystem);
    void releaseAll();

    std::atomic<bool> needUpdate{false};
    std::vector<SeekPath> seekPaths;
    std::map<UnicodeString, std::unique_ptr<MoShader>> shaders;
    std::map<UnicodeString, UnicodeString> shaderIdsByName;
};
