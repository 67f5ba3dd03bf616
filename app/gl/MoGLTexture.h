#pragma once
// Textures of background and cell-map images. Any thread may ask for or
// release a texture; the GL name is generated, filled and deleted in the
// next render pass, where a context is current.

#include "app/model/MoIntPoint.h"
#include "app/model/MoTextureRequests.h"
#include "platform/rtl/UnicodeString.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

class MoBgImage;

class MoGLTexture {
public:
    MoGLTexture() = default;
    virtual ~MoGLTexture() = default;   // never deletes its GL name

    std::int32_t getTexId() const { return created ? static_cast<std::int32_t>(texName) : -1; }
    std::int32_t getTexWidth() const { return texSize.x; }
    std::int32_t getTexHeight() const { return texSize.y; }
    const MoIntPoint& getTexSize() const { return texSize; }
    // The source image's size, asked from the image each time; (0, 0)
    // once the image has gone.
    MoIntPoint getImgSize() const;
    bool isPow2() const { return pow2; }

    // Fills the texture from the image; the name is already generated. A
    // texture whose image went away is filled with transparent black.
    void load();

private:
    friend class MoGLTextureManager;
    UnicodeString imagePath;
    MoBgImage* image = nullptr;
    bool created = false;
    std::uint32_t texName = 0xFFFFFFFFu;
    bool pow2 = false;
    MoIntPoint texSize{0, 0};
};

// The queue behind MoTextureRequests: it installs itself while it exists.
class MoGLTextureManager : public MoTextureRequests {
public:
    static MoGLTextureManager* instance();
    static bool exists();
    static void destroy();

    MoGLTexture* getBgImageTexture(MoBgImage* image) override;
    bool releaseTexture(MoGLTexture* texture) override;
    void forgetImage(MoBgImage* image) override;
    bool runPendingUploads() override;
    void releaseAll();
    void clear();
    void run();
    void requestRun();

    static bool isRunIdle() { return runIdle.load(); }
    // Queue sizes, for the start-up log and tests.
    std::size_t pendingLoads() const { return loadQueue.size(); }
    std::size_t pendingDeletes() const { return deleteQueue.size(); }

    ~MoGLTextureManager() override;

private:
    MoGLTextureManager() = default;
    void runQueues(bool withGL);

    std::map<MoBgImage*, MoGLTexture*> textures;
    std::vector<MoGLTexture*> loadQueue;
    std::vector<MoGLTexture*> deleteQueue;
    static std::atomic<bool> runIdle;
};

// Reads the GL error state (which clears it); true when it was clear.
bool MoGL_isNoError();
