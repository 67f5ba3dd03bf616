/*
 * Turns an image path into a bitmap shared through the bitmap cache and, unless textures are
 * switched off, a texture. load() sets busy and has loadStep() find the bitmap in the cache,
 * decode the file or make a placeholder; back on the calling thread it looks up the texture or
 * asks the texture queue for one. busy stays set while an upload is pending and is cleared by
 * OnTextureLoadFinished(). The cache owns both objects, so release() gives back this image's use
 * of the name and deletes nothing itself. Pixel access goes through lockPixels(), then getPitch(),
 * then unlockPixels().
 */
#include "app/model/MoBgImage.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/MoImgLoader.h"
#include "app/imaging/qdimg/QdiLoadImage.h"
#include "app/model/MoBitmapCacheMng.h"
#include "app/model/MoTextureRequests.h"
#include "app/progress/TLoadProgressDlg.h"
#include "platform/rtl/IOUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Thread.h"

#include <thread>

std::int32_t MoBgImage::m_iLoadOption = 0;
bool MoBgImage::enableNewImageLoader = true;

namespace {

// Null until install() is called, so the code here tests instance() before each use.
MoTextureRequests* gTextureRequests = nullptr;

// Written without dots because isSupportedImageFile() compares them with a bare extension; their
// order is also the order of the patterns in the file filter.
const UnicodeString kExtensions[] = {u"bmp", u"gif", u"jpg", u"psd", u"png", u"pvr", u"tga", u"tif", u"webp"};

constexpr TAlphaColor kPlaceholderColor = 0xFF800080;

// The log text of a decoding error. The too-big text gets the two limits
// only when it has places for them, so no number lands in a text slot.
UnicodeString errorText(std::int32_t code, const UnicodeString& path) {
    const UnicodeString shown = MoPath::toMessagePath(path);
    switch (code) {
    case 100: return MoGetMessageDirect_(u"Message_ErrorFileOpenFailed", {shown});
    case 101: return MoGetMessageDirect_(u"Message_ErrorMemAllocFailed", {shown});
    case 102: return MoGetMessageDirect_(u"Message_ErrorFileUnknownType", {shown});
    case 103: return MoGetMessageDirect_(u"Message_ErrorFileLoadFailedInvalid", {shown});
    case 104: {
        const int width = QDI_MAX_LOADABLE_WIDTH.load();
        const int height = QDI_MAX_LOADABLE_HEIGHT.load();
        if (stringTableText(u"Message_ErrorFileLoadFailedTooBig").Pos(u"%d") > 0)
            return MoGetMessageDirect_(u"Message_ErrorFileLoadFailedTooBig", {width, height, shown});
        return MoGetMessageDirect_(u"Message_ErrorFileLoadFailedTooBig", {shown});
    }
    default: return MoGetMessageDirect_(u"Message_ErrorFileLoadFailed", {shown});
    }
}

// Translates the decoder's error number into the codes errorText() knows. For example 7 becomes
// 104, whose text can name the size limits, while a number not listed becomes 1 and gets the
// general failure text.
std::int32_t codeOfLastError(int lastError) {
    switch (lastError) {
    case 2: return 100;
    case 3: return 101;
    case 4: return 102;
    case 5: return 103;
    case 7: return 104;
    default: return 1;
    }
}

} // namespace

MoTextureRequests* MoTextureRequests::instance() { return gTextureRequests; }

// Hands back the queue that was installed before, so a caller can put it back later. Neither queue
// is deleted here.
MoTextureRequests* MoTextureRequests::install(MoTextureRequests* requests) {
    MoTextureRequests* previous = gTextureRequests;
    gTextureRequests = requests;
    return previous;
}

// With the dialog up, the step runs on its own thread while this one pumps the dialog about every
// 10 ms and waits, so the two do not use the bitmap cache at once. The step must not let an
// exception out there: one that leaves a std::thread function terminates the process.
bool MoBgImage::runLoaderStep(const std::function<bool()>& step) {
    if (!TLoadProgressDlg::IsActive()) return step();
    std::atomic<bool> done{false};
    std::atomic<bool> result{false};
    std::thread loader([&] {
        // The result is stored before done is set, so whoever sees done also sees the final
        // result.
        result.store(step());
        done.store(true);
    });
    while (!done.load()) {
        TLoadProgressDlg::Pump();
        TThread::Sleep(10);
    }
    // The thread refers to locals of this function and must have ended before they go; destroying
    // a thread that is still joinable would also terminate the process.
    loader.join();
    return result.load();
}

MoBgImage::MoBgImage() { classId = MoClassId::image; }

// The call is qualified because a derived class's override can no longer run at this point; a
// subclass with its own clean-up has to do it in its own destructor.
MoBgImage::~MoBgImage() { MoBgImage::release(); }

bool MoBgImage::isSupportedImageFile(const UnicodeString& filePath) {
    const UnicodeString extension = MoPath::getExtension(filePath, false);
    // SameText ignores case, so "photo.PNG" is accepted as well as "photo.png".
    for (const UnicodeString& known : kExtensions)
        if (SameText(extension, known)) return true;
    return false;
}

const UnicodeString& MoBgImage::supportedExtensions() {
    // Built on the first call and kept, so the returned reference stays valid after the call.
    static const UnicodeString list = [] {
        UnicodeString text;
        for (const UnicodeString& known : kExtensions) {
            // The separator goes before every pattern but the first, which leaves none at the end
            // of the list.
            if (!text.IsEmpty()) text += u";";
            text += u"*." + known;
        }
        return text;
    }();
    return list;
}

UnicodeString MoBgImage::defaultFileFilter() {
    // A dialog filter is a description and a pattern list parted by "|"; the same list serves for
    // both.
    return u"Image files (" + supportedExtensions() + u")|" + supportedExtensions();
}

// This name is the cache key. Making it a full path lets images that reach one file through
// different relative paths share one bitmap.
UnicodeString MoBgImage::CreateBitmapName() { return TPath::GetFullPath(GetFullPath()); }

bool MoBgImage::load() {
    // Set before any work starts, so isBusy() is already true while the bitmap is being decoded.
    busy.store(true);
    bool result = runLoaderStep([this] { return loadStep(); });
    bool uploadPending = false;
    // With bit 0 set the texture part is skipped and the result is that of the decoding step
    // alone.
    if (bitmap && !(m_iLoadOption & 1)) {
        MoBitmapCacheMng& cache = MoBitmapCacheMng::GetSelf();
        // Another image of the same file may have made the texture already; it is then reused and
        // no upload is queued for this object.
        texture = cache.GetTexture(bitmapName);
        if (!texture) {
            if (MoTextureRequests* requests = MoTextureRequests::instance()) {
                texture = requests->getBgImageTexture(this);
                if (texture) {
                    // From here the cache owns the texture. The pending upload leaves busy set
                    // when load() returns, until OnTextureLoadFinished() is called.
                    cache.SetTexture(bitmapName, texture);
                    uploadPending = true;
                }
            }
        }
        // Having no texture counts as failure even when the bitmap was decoded; this is also the
        // outcome when no queue is installed and the cache has no texture.
        if (!texture) result = false;
    }
    // With nothing queued, no upload will report back, so busy has to be cleared here or it would
    // stay set.
    if (!uploadPending) OnTextureLoadFinished();
    return result;
}

bool MoBgImage::loadStep() {
    // A bitmap already held is kept. Asking the cache again would count this object as a second
    // user, while release() gives back just one use.
    if (bitmap) return true;
    const UnicodeString fullPath = GetFullPath();
    bitmapName = CreateBitmapName();
    MoBitmapCacheMng& cache = MoBitmapCacheMng::GetSelf();
    // A hit also adds this object as a user of the bitmap, to be matched by RemoveBitmap() in
    // release().
    if ((bitmap = cache.GetBitmap(bitmapName))) {
        loaded = true;
        return true;
    }
    errorCode = 0;
    loadFailed = false;
    TBitmap* decoded = nullptr;
    if (!MoFile::exists(fullPath, true)) {
        loadFailed = true;
        errorCode = 100;
    } else {
        try {
            std::int32_t qdiResult = 0;
            if (enableNewImageLoader) decoded = QDILoadImage(fullPath, qdiResult);
            if (!decoded) {
                // Caught separately so that a throwing fallback still reaches getLastError() below
                // and gets a specific code instead of the general 1.
                try {
                    decoded = moimglib::LoadImage(fullPath);
                } catch (...) {
                    decoded = nullptr;
                }
            }
            if (!decoded) errorCode = codeOfLastError(moimglib::getLastError());
        } catch (...) {
            // Reached when QDILoadImage throws; 1 selects the general failure text.
            errorCode = 1;
        }
    }
    if (decoded) {
        bitmap = decoded;
        loaded = true;
        // The name is free here: GetBitmap() found no live entry above, and one thread at a time
        // uses the cache.
        cache.AddBitmap(bitmapName, bitmap);
        return true;
    }
    const UnicodeString message = errorText(errorCode, fullPath);
    if (!message.IsEmpty()) writeLog(MoLogLevel::error, u"%s", {message});
    // Each side falls back on its own, so an expectedSize of {0, 32} gives a placeholder of 8 by
    // 32.
    const int width = expectedSize.x == 0 ? 8 : expectedSize.x;
    const int height = expectedSize.y == 0 ? 8 : expectedSize.y;
    auto* placeholder = new TBitmap(width, height);
    placeholder->Clear(kPlaceholderColor);
    bitmap = placeholder;
    loaded = false;
    // A name already in the cache keeps its bitmap: this one is ours to free.
    if (!cache.AddBitmap(bitmapName, placeholder)) {
        delete placeholder;
        // Taking the cached bitmap through GetBitmap() counts this object as a user, which keeps
        // the count right for release().
        bitmap = cache.GetBitmap(bitmapName);
    }
    return false;
}

void MoBgImage::OnTextureLoadFinished() { busy.store(false); }

void MoBgImage::waitWhileBusy() {
    MoTextureRequests* requests = MoTextureRequests::instance();
    // Stops when the upload has cleared busy or when the queue reports that it ran nothing.
    // Without a queue it returns at once, so busy may still be set afterwards.
    while (busy.load() && requests && requests->runPendingUploads()) {
    }
}

std::uint8_t* MoBgImage::lockPixels() {
    if (!bitmap) {
        assertFailed(u"must exist->%s", {u"bitmap", UnicodeString()});
        return nullptr;
    }
    // The mapping is kept in pixelData, where getPitch() reads the row length and unlockPixels()
    // finds what to unmap. Each successful lock therefore needs its unlock before the next.
    bitmap->Map(TMapAccess::Read, pixelData);
    return static_cast<std::uint8_t*>(pixelData.Data);
}

void MoBgImage::unlockPixels() {
    if (!bitmap) {
        assertFailed(u"must exist->%s", {u"bitmap", UnicodeString()});
        return;
    }
    bitmap->Unmap(pixelData);
}

std::int32_t MoBgImage::getPitch() {
    if (!bitmap) {
        assertFailed(u"must exist->%s", {u"bitmap", UnicodeString()});
        return 0;
    }
    // Meaningful once lockPixels() has filled pixelData.
    return pixelData.Pitch;
}

std::int32_t MoBgImage::getWidth() const {
    if (!bitmap) {
        assertFailed(u"must exist->%s", {u"bitmap", UnicodeString()});
        return 0;
    }
    // After dropPixels() the bitmap itself measures 0 by 0, so the size saved there is given
    // instead.
    return pixelsDropped ? size.x : bitmap->Width();
}

std::int32_t MoBgImage::getHeight() const {
    if (!bitmap) {
        assertFailed(u"must exist->%s", {u"bitmap", UnicodeString()});
        return 0;
    }
    return pixelsDropped ? size.y : bitmap->Height();
}

MoIntPoint& MoBgImage::getSize() {
    if (!bitmap) {
        assertFailed(u"must exist->%s", {u"bitmap", UnicodeString()});
        return size;
    }
    // Refreshed from the bitmap on each call, so a change made through the returned reference
    // lasts only until the next call unless the pixels were dropped.
    if (!pixelsDropped) size = {bitmap->Width(), bitmap->Height()};
    return size;
}

void MoBgImage::release() {
    // An upload still queued for this object is carried out (or dropped)
    // now: the render thread must not reach it once it is gone.
    if (texture)
        if (MoTextureRequests* requests = MoTextureRequests::instance()) {
            if (busy.load()) requests->runPendingUploads();
            requests->forgetImage(this);
        }
    // Must come before bitmapName is cleared, as the name finds the entry. If this was the last
    // user, the bitmap and its texture are freed here, so both pointers are then just set to null.
    if (bitmap) MoBitmapCacheMng::GetSelf().RemoveBitmap(bitmapName);
    bitmap = nullptr;
    bitmapName = UnicodeString();
    loaded = false;
    pixelsDropped = false;
    texture = nullptr;
}

void MoBgImage::dropPixels() {
    // Without a texture, or before its upload, the pixels are the only copy.
    if (!bitmap || !texture || busy.load() || pixelsDropped ||
        MoBitmapCacheMng::GetSelf().GetRefCount(bitmapName) != 1)
        return;
    // The size has to be saved before SetSize(0, 0) wipes it from the bitmap.
    size = {bitmap->Width(), bitmap->Height()};
    bitmap->SetSize(0, 0);
    pixelsDropped = true;
}

bool MoBgImage::reload(const MoDocumentIoOptions*) {
    // Needed first, because loadStep() returns at once while a bitmap is held. The file is read
    // anew only if no other image still uses the cached bitmap; otherwise that bitmap comes back.
    release();
    load();
    return true;
}
