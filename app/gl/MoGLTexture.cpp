/*
 * Keeps one GL texture per background image and puts off the GL work until a context is current.
 * Requests only fill a load queue and a delete queue under the GL lock; run works both off,
 * deletions first. requestRun keeps the main view rendering until that has happened, and a small
 * task then switches the constant rendering off again. Texture records belong to the manager and
 * die when the delete queue is worked off, so a released pointer must not be used again.
 */
#include "app/gl/MoGLTexture.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLStartup.h"
#include "app/gl/MoGLTask.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoBgImage.h"
#include "platform/gl/MoGLPlatform.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

namespace {

// Made by the first instance call, deleted by destroy.
MoGLTextureManager* gOpenGLTextureManager = nullptr;

// Ends always-rendering of the main view once the texture manager has run.
class TexLoadListner : public MoGLTask {
public:
    // Stepped once per pass. After setDone the runner deletes the task, as autoDelete is left on.
    void Execute() override {
        if (!MoGLTextureManager::isRunIdle())
            return;
        if (gGLViewManager)
            gGLViewManager->EnableAlwaysRendering(false, 0);
        setDone();
    }
};

bool deleteGLTextureName(GLuint name) {
    // False for 0 and for a name that was generated but never bound. Names marked created have
    // been bound by load.
    if (!glIsTexture(name)) {
        writeLog(MoLogLevel::error, "Failed to glIsTexture() for texName:%d", {static_cast<int>(name)});
        return false;
    }
    glDeleteTextures(1, &name);
    if (glGetError() != GL_NO_ERROR) {
        writeLog(MoLogLevel::error, "Failed to glDeleteTextures() for texName:%d", {static_cast<int>(name)});
        return false;
    }
    return true;
}

GLenum uploadFormat(TPixelFormat format) { return format == TPixelFormat::BGRA ? GL_BGRA : GL_RGBA; }

}  // namespace

// False from requestRun until the queues have been worked off.
std::atomic<bool> MoGLTextureManager::runIdle{true};

bool MoGL_isNoError() { return glGetError() == GL_NO_ERROR; }

MoIntPoint MoGLTexture::getImgSize() const {
    if (!image)
        return MoIntPoint{0, 0};
    return MoIntPoint{image->getWidth(), image->getHeight()};
}

void MoGLTexture::load() {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    // The default minifying filter needs mipmaps; without them the texture would be incomplete, so
    // a filter that reads level 0 alone is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    MoIntPoint size{0, 0};
    const std::uint8_t* pixels = nullptr;
    std::int32_t pitch = 0;
    GLenum format = GL_RGBA;
    if (image && image->bitmap) {
        size = image->getSize();
        pixels = image->lockPixels();
        pitch = image->getPitch();
        format = uploadFormat(image->pixelData.PixelFormat);
    }
    // The image may have grown since the texture was sized.
    size = {std::min(size.x, texSize.x), std::min(size.y, texSize.y)};
    // GL is told no row length, so pixels can go up directly only when they fill the texture and
    // their rows have no padding.
    if (pixels && size.x == texSize.x && size.y == texSize.y && pitch == size.x * 4) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texSize.x, texSize.y, 0, format, GL_UNSIGNED_BYTE, pixels);
    } else {
        // Zeroed, so whatever the image does not cover is transparent black. A 50 x 40 image in a
        // 64 x 64 texture copies 40 rows of 200 bytes, each starting 256 bytes after the last.
        // Without pixels the whole texture is blank.
        std::vector<std::uint8_t> buffer(std::size_t(texSize.x) * texSize.y * 4, 0);
        if (pixels) {
            const std::size_t rowBytes = std::size_t(size.x) * 4;
            for (std::int32_t row = 0; row < size.y; ++row)
                std::memcpy(&buffer[std::size_t(row) * texSize.x * 4], pixels + std::size_t(row) * pitch, rowBytes);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texSize.x, texSize.y, 0, format, GL_UNSIGNED_BYTE, buffer.data());
    }
    glDisable(GL_TEXTURE_2D);
    // glTexImage2D has copied the pixels by the time it returns, so they can be unlocked now.
    if (pixels)
        image->unlockPixels();
    if (image)
        image->OnTextureLoadFinished();
}

MoGLTextureManager* MoGLTextureManager::instance() {
    if (!gOpenGLTextureManager) {
        gOpenGLTextureManager = new MoGLTextureManager;
        MoTextureRequests::install(gOpenGLTextureManager);
    }
    return gOpenGLTextureManager;
}

bool MoGLTextureManager::exists() { return gOpenGLTextureManager != nullptr; }

void MoGLTextureManager::destroy() {
    // Uninstalled before the delete, so that no request reaches a manager being destroyed. Another
    // installed handler is left alone.
    if (MoTextureRequests::instance() == gOpenGLTextureManager)
        MoTextureRequests::install(nullptr);
    delete gOpenGLTextureManager;
    gOpenGLTextureManager = nullptr;
}

MoGLTextureManager::~MoGLTextureManager() {
    MoGLContextLock lock;
    releaseAll();
    // GL names are deleted only where a context is current: the caller's,
    // else the main view's. Without either they went with the context.
    if (MoGLPlatform::IsContextCurrent()) {
        // releaseAll has emptied the load queue, so this only deletes.
        runQueues(true);
        return;
    }
    OpenGLContext* main = gGLViewManager ? &gGLViewManager->Slot(0) : nullptr;
    const bool active = main && main->shown.load() && main->view && main->view->Activate();
    // Without a context the records are still freed, but no GL call is made.
    runQueues(active);
    if (active)
        main->Deactivate();
}

// The same image gets the same texture until it is released or forgotten. A new one has no GL name
// yet; that comes with the next run.
MoGLTexture* MoGLTextureManager::getBgImageTexture(MoBgImage* image) {
    MoGLContextLock lock;
    if (!image) {
        assertFailed("must exist->%s", {"image"});
        return nullptr;
    }
    if (auto it = textures.find(image); it != textures.end())
        return it->second;
    auto* texture = new MoGLTexture;
    const std::int32_t w = image->getWidth(), h = image->getHeight();
    texture->imagePath = image->GetFullPath();
    texture->image = image;
    texture->pow2 = MoGL_isPow2(w) && MoGL_isPow2(h);
    texture->texSize = {MoGL_convPow2(w), MoGL_convPow2(h)};
    textures.emplace(image, texture);
    loadQueue.push_back(texture);
    return texture;
}

bool MoGLTextureManager::releaseTexture(MoGLTexture* texture) {
    MoGLContextLock lock;
    // runQueues deletes before it loads, so an entry left here would be used after its record is
    // gone.
    if (auto it = std::find(loadQueue.begin(), loadQueue.end(), texture); it != loadQueue.end())
        loadQueue.erase(it);
    // A second release before the next run must not queue the record twice, or it would be deleted
    // twice.
    if (std::find(deleteQueue.begin(), deleteQueue.end(), texture) == deleteQueue.end())
        deleteQueue.push_back(texture);
    // Searched by texture, not by image, because forgetImage may have cleared the image pointer.
    for (auto it = textures.begin(); it != textures.end(); ++it) {
        if (it->second == texture) {
            textures.erase(it);
            break;
        }
    }
    return true;
}

void MoGLTextureManager::forgetImage(MoBgImage* image) {
    MoGLContextLock lock;
    if (auto it = textures.find(image); it != textures.end()) {
        // A texture still waiting in the load queue then uploads blank instead of touching the
        // image. The record is not queued for deletion; releaseTexture still accepts it without
        // its map entry.
        it->second->image = nullptr;
        textures.erase(it);
    }
}

bool MoGLTextureManager::runPendingUploads() {
    MoGLContextLock lock;
    const std::size_t before = loadQueue.size();
    if (!gGLViewManager || before == 0)
        return false;
    gGLViewManager->RenderView(0, true);
    // True says that the queue got shorter, not that every upload succeeded: entries whose name
    // could not be generated leave it too.
    return loadQueue.size() < before;
}

void MoGLTextureManager::releaseAll() {
    MoGLContextLock lock;
    loadQueue.clear();
    // releaseTexture erases the entry, which ends the loop. It takes the GL lock again, so the
    // lock has to allow nesting on one thread.
    while (!textures.empty())
        releaseTexture(textures.begin()->second);
}

void MoGLTextureManager::clear() {
    MoGLContextLock lock;
    loadQueue.clear();
    std::map<MoBgImage*, MoGLTexture*> old;
    // Emptied before the reloads, so a reload that calls back into the manager changes the new
    // map, not the one being walked.
    old.swap(textures);
    for (auto& [image, texture] : old)
        image->reload(nullptr);
}

void MoGLTextureManager::run() { runQueues(true); }

// Takes no lock itself; the destructor already holds it. With withGL false the load queue is left
// as it is.
void MoGLTextureManager::runQueues(bool withGL) {
    for (MoGLTexture* texture : deleteQueue) {
        if (withGL && texture->created && !deleteGLTextureName(texture->texName))
            writeLog(MoLogLevel::error, "Failed to delete texture imagePath:%s", {texture->imagePath});
        delete texture;
    }
    deleteQueue.clear();
    if (withGL) {
        for (MoGLTexture* texture : loadQueue) {
            glGenTextures(1, &texture->texName);
            if (glGetError() != GL_NO_ERROR) {
                writeLog(MoLogLevel::error, "Failed to glGenTextures() for %s", {texture->imagePath});
                // created stays false, so a later release never passes this value to GL. The entry
                // is dropped with the rest of the queue and not tried again.
                texture->texName = 0xFFFFFFFFu;
                continue;
            }
            texture->created = true;
            texture->load();
        }
        loadQueue.clear();
    }
    runIdle.store(true);
}

void MoGLTextureManager::requestRun() {
    // A run is already requested, and its listener will end the constant rendering.
    if (!runIdle.load())
        return;
    MoGLContextLock lock;
    if (gGLViewManager)
        gGLViewManager->EnableAlwaysRendering(true, 0);
    // Must be false before the listener is added, or its first step could find the manager idle
    // and stop the rendering too early.
    runIdle.store(false);
    // Constructing the listener below already needs the runner.
    if (!MoGLTaskRunner::myInst)
        MoGLTaskRunner::myInst = new MoGLTaskRunner;
    MoGLTaskRunner::myInst->Add(new TexLoadListner);
}
