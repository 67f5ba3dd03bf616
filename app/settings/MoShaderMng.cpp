/*
 * Turns shader description files into linked GL programs that are looked up by id. AddSeekPath
 * records folders; LoadFromSeekPath passes the descriptions found there to AddShader, then builds
 * and links a program for each catalogue entry. Update does the same after emptying the catalogue,
 * but only while needUpdate is set. The shaders map owns the entries and they own their programs,
 * so emptying it deletes GL objects too and belongs where the GL context is current.
 */
#include "app/settings/MoShaderMng.h"

#include "app/foundation/MoPath.h"
#include "app/gl/MoGLShader.h"
#include "platform/rtl/SysUtils.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

// "key: value" lines of a description file (UTF-8, up to its first zero
// byte, after a byte-order mark); the last of a key wins.
std::map<UnicodeString, UnicodeString> readDescription(const UnicodeString& path, bool& ok) {
    std::map<UnicodeString, UnicodeString> pairs;
    std::ifstream file(path.ToUtf8(), std::ios::binary);
    ok = static_cast<bool>(file);
    if (!ok)
        return pairs;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    bytes = bytes.substr(0, bytes.find('\0'));
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    for (const UnicodeString& line : SplitString(UnicodeString(bytes), u"\r\n")) {
        const UnicodeStringDynArray parts = SplitString(line, u":");
        // A value cannot contain a colon: "vs: a:b" splits into more than two parts and the whole
        // line is ignored.
        if (parts.size() != 2)
            continue;
        const UnicodeString key = Trim(parts[0]), value = Trim(parts[1]);
        if (!key.IsEmpty() && !value.IsEmpty())
            pairs[key] = value;
    }
    return pairs;
}

}  // namespace

MoShader::~MoShader() { releaseGL(); }

void MoShader::releaseGL() {
    delete program;
    program = nullptr;
}

MoShaderMng* MoShaderMng::GetSelf() {
    static MoShaderMng self;
    return &self;
}

MoShaderMng::~MoShaderMng() { releaseAll(); }

void MoShaderMng::releaseAll() {
    shaders.clear();
    shaderIdsByName.clear();
}

void MoShaderMng::AddSeekPath(const UnicodeString& path, bool isSystem, bool recursive) {
    seekPaths.push_back({path, isSystem, recursive});
}

void MoShaderMng::ClearSeekPath() { seekPaths.clear(); }

void MoShaderMng::AddShader(const UnicodeString& path, bool isSystem) {
    bool ok = false;
    auto pairs = readDescription(path, ok);
    if (!ok)
        return;
    UnicodeString id = pairs[u"id"], name = pairs[u"name"], vs = pairs[u"vs"], fs = pairs[u"fs"];
    // All four keys are required; operator[] yields an empty string for a missing one, so absent
    // and blank are refused alike.
    if (id.IsEmpty() || name.IsEmpty() || vs.IsEmpty() || fs.IsEmpty())
        return;
    if (isSystem) {
        // The prefix gives system shaders a namespace of their own: "blur" is stored as
        // "system::blur" and can stand beside a user's "blur". Callers of GetProgramObject must
        // pass the prefixed id.
        id = u"system::" + id;
        name = u"system::" + name;
    }
    // The first description to claim an id or a name keeps it, so the order of the seek paths
    // decides between duplicates.
    if (shaders.count(id) || shaderIdsByName.count(name))
        return;
    auto shader = std::make_unique<MoShader>();
    const UnicodeString folder = MoPath::getDirectory(path);
    shader->id = id;
    shader->name = name;
    shader->vsPath = MoPath::combine(folder, vs);
    shader->fsPath = MoPath::combine(folder, fs);
    shader->isSystem = isSystem;
    shaders.emplace(id, std::move(shader));
    shaderIdsByName[name] = id;
}

void MoShaderMng::LoadFromSeekPath() {
    for (const SeekPath& seek : seekPaths) {
        for (const UnicodeString& file : MoPath::listFiles(seek.path, u"*.mo-shaderinfo", false, seek.recursive))
            AddShader(file, seek.isSystem);
    }
    std::vector<UnicodeString> failed;
    for (auto& [id, shader] : shaders) {
        // Entries left from an earlier load still hold a program, which the assignment below would
        // leak.
        shader->releaseGL();
        shader->program = new MoGLShaderProgram;
        // The program owns the shader attached last; the vertex shader is
        // attached first and kept alive by being attached.
        auto* vertex = new MoGLVertexShader(shader->vsPath);
        shader->program->Attach(vertex);
        shader->program->Attach(new MoGLFragmentShader(shader->fsPath));
        delete vertex;   // flagged for deletion; lives while attached
        if (shader->program->Link() != 0)
            failed.push_back(id);
    }
    // Erased only now, because removing an entry inside the range loop would invalidate its
    // iterator.
    for (const UnicodeString& id : failed)
        shaders.erase(id);
}

void MoShaderMng::Update() {
    if (!needUpdate.load())
        return;
    // Must come before the load: old entries would otherwise make AddShader reject their own files
    // as duplicates, and changed descriptions would go unnoticed.
    releaseAll();
    LoadFromSeekPath();
    needUpdate.store(false);
}

MoGLShaderProgram* MoShaderMng::GetProgramObject(const UnicodeString& id) const {
    // The program still belongs to the catalogue, so the pointer dangles after the next rebuild.
    // Null means an unknown id or a program that failed to link.
    auto it = shaders.find(id);
    return it == shaders.end() ? nullptr : it->second->program;
}
