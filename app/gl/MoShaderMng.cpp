/*
 * Fills two tables from shader description files, shaders by id and ids by name, and keeps a GL
 * program with each entry. LoadFromSeekPath walks the seek folders, AddShader turns a description
 * into an entry, and build compiles it, either at once or, with buildOnFirstUse, from
 * GetProgramObject. Reload only sets needUpdate and waits; Update, called with the display,
 * empties the tables, loads them again and clears the flag. The seek paths outlive a reload, since
 * releaseAll leaves them in place.
 */
#include "app/gl/MoShaderMng.h"

#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/gl/MoGLShader.h"
#include "app/gl/MoGLViewManager.h"
#include "app/settings/MoOptions.h"

#include <chrono>
#include <thread>

namespace {
constexpr int kReloadWaitMs = 10000;
}

MoShader::~MoShader() { releaseGL(); }

// May run more than once: deleting null does nothing, and the pointer is nulled here. Both build
// and the destructor rely on that.
void MoShader::releaseGL() {
    delete program;
    program = nullptr;
}

MoShaderMng* MoShaderMng::GetSelf() {
    static MoShaderMng self;
    return &self;
}

MoShaderMng::~MoShaderMng() {
    releaseAll();
    seekPaths.clear();
}

void MoShaderMng::releaseAll() {
    // Destroys each MoShader and its program, so pointers handed out by GetProgramObject and
    // GetInfo dangle from here on.
    shaders.clear();
    shaderIdsByName.clear();
}

void MoShaderMng::AddSeekPath(const UnicodeString& path, bool isSystem, bool recursive) {
    seekPaths.push_back({path, isSystem, recursive});
}

void MoShaderMng::ClearSeekPath() { seekPaths.clear(); }

void MoShaderMng::AddShader(const UnicodeString& path, bool isSystem) {
    MoShaderDescription description;
    if (!MoReadShaderInfo(path, MoCurrentLanguage(), description)) return;
    UnicodeString id = description.id, name = description.name;
    if (isSystem) {
        // The prefix keeps the two kinds apart: a system shader "a" is stored as "system::a" and
        // cannot clash with a user shader "a".
        id = u"system::" + id;
        name = u"system::" + name;
    }
    // The first file keeps the id and the name: the bundle's win.
    if (shaders.count(id)) {
        if (!isSystem)
            MoLogId_(MoLogLevel::warning, u"WarningSameIdShaderExists", {MoPath::toMessagePath(path)});
        return;
    }
    if (shaderIdsByName.count(name)) {
        if (!isSystem)
            MoLogId_(MoLogLevel::warning, u"WarningSameNameShaderExists", {MoPath::toMessagePath(path)});
        return;
    }
    auto shader = std::make_unique<MoShader>();
    const UnicodeString folder = MoPath::getDirectory(path);
    shader->id = id;
    shader->name = name;
    shader->vsPath = MoPath::combine(folder, description.vs);
    shader->fsPath = MoPath::combine(folder, description.fs);
    shader->isSystem = isSystem;
    shader->info = description.info;
    shaders.emplace(id, std::move(shader));
    shaderIdsByName[name] = id;
}

void MoShaderMng::LoadFromSeekPath() {
    for (const SeekPath& seek : seekPaths) {
        for (const UnicodeString& file : MoPath::listFiles(seek.path, u"*.mo-shaderinfo", false, seek.recursive))
            AddShader(file, seek.isSystem);
    }
    // The entries stay without a program until GetProgramObject asks for one.
    if (buildOnFirstUse) return;
    // Failed ids are gathered first, because erasing the current entry inside the loop over the
    // map would invalidate its iterator.
    std::vector<UnicodeString> failed;
    for (auto& [id, shader] : shaders)
        if (!build(*shader)) failed.push_back(id);
    // A shader that does not link is dropped; its name stays known.
    for (const UnicodeString& id : failed)
        shaders.erase(id);
}

bool MoShaderMng::build(MoShader& shader) {
    shader.releaseGL();
    shader.program = new MoGLShaderProgram;
    // The program owns the shader attached last; the vertex shader is
    // attached first and kept alive by being attached.
    auto* vertex = new MoGLVertexShader(shader.vsPath);
    shader.program->Attach(vertex);
    shader.program->Attach(new MoGLFragmentShader(shader.fsPath));
    delete vertex;   // flagged for deletion; lives while attached
    // Link returns 0 on success. After a failure the program is still set, so the caller has to
    // drop the entry or release it.
    return shader.program->Link() == 0;
}

void MoShaderMng::Update() {
    if (!needUpdate.load())
        return;
    releaseAll();
    LoadFromSeekPath();
    // Cleared last: Reload takes the cleared flag as the sign that the tables are complete and
    // goes on to let its caller read them.
    needUpdate.store(false);
}

void MoShaderMng::Reload() {
    {
        // The lock ends with this block, before the wait, because a display needs it to do the
        // rebuild.
        MoGLContextLock lock;
        needUpdate.store(true);
        if (gGLViewManager) gGLViewManager->EnableAlwaysRendering(true, 0);
    }
    // Without a render thread the next display on this thread rebuilds.
    for (int waited = 0; needUpdate.load() && gGLViewManager && gGLViewManager->IsThreadRunning(); waited += 50) {
        if (waited >= kReloadWaitMs) {
            // No display came (a hidden view, or the caller holds the lock):
            // the request is withdrawn under the lock, so no rebuild can
            // start later while this thread reads the tables.
            MoGLContextLock lock;
            // A display may have finished the rebuild just before the lock was taken; exchange
            // then returns false and nothing is logged.
            if (needUpdate.exchange(false))
                writeLog(MoLogLevel::warning, u"Shader reload gave up waiting for the render thread.");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (gGLViewManager) gGLViewManager->EnableAlwaysRendering(false, 0);
}

UnicodeString MoShaderMng::GetShaderIdFromName(const UnicodeString& name) const {
    // The id found may belong to a shader dropped for not linking; GetProgramObject and GetInfo
    // then return null for it.
    const auto it = shaderIdsByName.find(name);
    return it == shaderIdsByName.end() ? UnicodeString() : it->second;
}

UnicodeString MoShaderMng::GetShaderName(const UnicodeString& id) const {
    const auto it = shaders.find(id);
    return it == shaders.end() ? UnicodeString() : it->second->name;
}

MoGLShaderProgram* MoShaderMng::GetProgramObject(const UnicodeString& id) const {
    const auto it = shaders.find(id);
    if (it == shaders.end()) return nullptr;
    MoShader& shader = *it->second;
    // linkFailed makes a broken shader cost one attempt only; without it each call would compile
    // it again.
    if (buildOnFirstUse && !shader.program && !shader.linkFailed && !build(shader)) {
        shader.releaseGL();
        shader.linkFailed = true;
    }
    return shader.program;
}

const MoShader::Info* MoShaderMng::GetInfo(const UnicodeString& id) const {
    const auto it = shaders.find(id);
    return it == shaders.end() ? nullptr : &it->second->info;
}

void MoShaderMng::GetLoadedShaderNameAll(std::vector<UnicodeString>& names) const {
    names.clear();
    for (const auto& [id, shader] : shaders)
        if (!shader->isSystem) names.push_back(shader->name);
}
