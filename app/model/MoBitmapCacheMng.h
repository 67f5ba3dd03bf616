#pragma once
// The process-wide cache of decoded bitmaps and their GL textures by name,
// with a user count per name. It owns every bitmap and texture in it. It
// has no lock: one thread at a time uses it (the loader thread while the
// main thread only pumps the progress dialog), and overlapping use is
// reported as a failed assertion.

#include "platform/rtl/UnicodeString.h"

#include <atomic>
#include <cstdint>
#include <map>

class MoGLTexture;
class TBitmap;

struct MoBitmapCache {
    std::int32_t refCount = 0;
    TBitmap* bitmap = nullptr;         // owned
    MoGLTexture* texture = nullptr;    // owned; released through the texture queue
};

class MoBitmapCacheMng {
public:
    static MoBitmapCacheMng& GetSelf();
    MoBitmapCacheMng(const MoBitmapCacheMng&) = delete;
    MoBitmapCacheMng& operator=(const MoBitmapCacheMng&) = delete;

    // A new entry with one user; false (the caller keeps the bitmap) when
    // the name is in use.
    bool AddBitmap(const UnicodeString& name, TBitmap* bitmap);
    // One more user of a cached bitmap, or null.
    TBitmap* GetBitmap(const UnicodeString& name);
    // One user less; the bitmap and texture go with the last.
    bool RemoveBitmap(const UnicodeString& name);
    // Attaches the texture once; a second one is refused.
    bool SetTexture(const UnicodeString& name, MoGLTexture* texture);
    MoGLTexture* GetTexture(const UnicodeString& name);
    // Users of the name (0 when absent), for checks.
    std::int32_t GetRefCount(const UnicodeString& name);

private:
    MoBitmapCacheMng() = default;
    ~MoBitmapCacheMng();
    // The live entry of the name, a stale one freed first; null when none.
    MoBitmapCache* findLive(const UnicodeString& name);
    void freeEntry(std::map<UnicodeString, MoBitmapCache>::iterator it);

    std::map<UnicodeString, MoBitmapCache> entries_;
    std::atomic<bool> inUse_{false};
    friend class MoBitmapCacheUse;
};
