/*
 * Counts the users of each named bitmap and frees the bitmap and its texture when the last one
 * leaves. Each public operation on a name first marks the cache as in use, then works on the
 * entry, mostly through findLive(). An added bitmap starts with one user, GetBitmap() adds one and
 * RemoveBitmap() takes one away; looking up a texture does not change the count.
 */
#include "app/model/MoBitmapCacheMng.h"

#include "app/foundation/MoAssert.h"
#include "app/model/MoTextureRequests.h"
#include "platform/bitmap/Bitmap.h"

// Marks the cache in use for one operation and reports overlapping use.
class MoBitmapCacheUse {
public:
    explicit MoBitmapCacheUse(MoBitmapCacheMng& cache) : cache_(cache) {
        // exchange() returns the earlier value, so true means another operation is still running.
        // This reports the overlap but does not wait for it to end.
        if (cache_.inUse_.exchange(true)) assertFailed(u"MoBitmapCacheMng is used by two threads at once");
    }
    ~MoBitmapCacheUse() { cache_.inUse_.store(false); }

private:
    MoBitmapCacheMng& cache_;
};

MoBitmapCacheMng& MoBitmapCacheMng::GetSelf() {
    static MoBitmapCacheMng self;
    return self;
}

MoBitmapCacheMng::~MoBitmapCacheMng() {
    while (!entries_.empty()) freeEntry(entries_.begin());
}

void MoBitmapCacheMng::freeEntry(std::map<UnicodeString, MoBitmapCache>::iterator it) {
    delete it->second.bitmap;
    if (it->second.texture)
        if (MoTextureRequests* requests = MoTextureRequests::instance()) requests->releaseTexture(it->second.texture);
    entries_.erase(it);
}

// Called while the caller's MoBitmapCacheUse is alive; creating another one here would report
// overlapping use.
MoBitmapCache* MoBitmapCacheMng::findLive(const UnicodeString& name) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    if (it->second.refCount <= 0) {
        freeEntry(it);
        return nullptr;
    }
    return &it->second;
}

bool MoBitmapCacheMng::AddBitmap(const UnicodeString& name, TBitmap* bitmap) {
    MoBitmapCacheUse use(*this);
    // operator[] makes an entry with a count of 0 for a new name, so the test below refuses just
    // the names that have users.
    MoBitmapCache& entry = entries_[name];
    if (entry.refCount >= 1) return false;
    entry.refCount = 1;
    entry.bitmap = bitmap;
    return true;
}

TBitmap* MoBitmapCacheMng::GetBitmap(const UnicodeString& name) {
    MoBitmapCacheUse use(*this);
    MoBitmapCache* entry = findLive(name);
    if (!entry) return nullptr;
    ++entry->refCount;
    return entry->bitmap;
}

bool MoBitmapCacheMng::RemoveBitmap(const UnicodeString& name) {
    MoBitmapCacheUse use(*this);
    if (!findLive(name)) return false;
    const auto it = entries_.find(name);
    // With two images on one file the count goes from 2 to 1 at the first release, and the second
    // brings it to 0 and frees the entry.
    if (--it->second.refCount == 0) freeEntry(it);
    return true;
}

bool MoBitmapCacheMng::SetTexture(const UnicodeString& name, MoGLTexture* texture) {
    MoBitmapCacheUse use(*this);
    MoBitmapCache* entry = findLive(name);
    if (!entry || entry->texture) return false;
    entry->texture = texture;
    return true;
}

MoGLTexture* MoBitmapCacheMng::GetTexture(const UnicodeString& name) {
    MoBitmapCacheUse use(*this);
    const MoBitmapCache* entry = findLive(name);
    return entry ? entry->texture : nullptr;
}

std::int32_t MoBitmapCacheMng::GetRefCount(const UnicodeString& name) {
    MoBitmapCacheUse use(*this);
    const MoBitmapCache* entry = findLive(name);
    return entry ? entry->refCount : 0;
}
