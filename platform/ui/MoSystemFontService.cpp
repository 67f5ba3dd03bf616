/*
 * Chooses the font service that supplies the default family and size, by language code, and puts
 * it in place of the registered one. An empty code is first resolved through a stored callback, so
 * SetPreferredLanguageSource has to run before SetInternationalFont for the callback to count.
 */
#include "platform/ui/MoSystemFontService.h"

#include <QFontDatabase>
#include <QStringList>

#include <memory>

UnicodeString SystemFontService::GetDefaultFontFamilyName() { return u"Helvetica"; }
float SystemFontService::GetDefaultFontSize() { return 12.0f; }
UnicodeString SystemFontServiceJA::GetDefaultFontFamilyName() { return u"Helvetica"; }
UnicodeString SystemFontServiceZH::GetDefaultFontFamilyName() { return u"Helvetica"; }
UnicodeString SystemFontServiceKO::GetDefaultFontFamilyName() { return u"Helvetica"; }

namespace {
// A static inside a function is built on first use, so a source can be set even while other
// globals are still being constructed.
std::function<UnicodeString()>& preferredLanguage() {
    static std::function<UnicodeString()> source;
    return source;
}
}  // namespace

namespace MoSystemFontService {

void SetPreferredLanguageSource(std::function<UnicodeString()> source) { preferredLanguage() = std::move(source); }

void SetInternationalFont(const UnicodeString& code) {
    UnicodeString lang = code;
    // The source's answer goes through the same exact comparison, so "ja-JP" from it gives the
    // plain service.
    if (lang.IsEmpty())
        lang = preferredLanguage() ? preferredLanguage()() : UnicodeString(u"en");
    std::shared_ptr<IFMXSystemFontService> service;
    // Exact comparison: "JA" or "zh-Hans" get the plain service.
    if (lang == u"ja")
        service = std::make_shared<SystemFontServiceJA>();
    else if (lang == u"zh")
        service = std::make_shared<SystemFontServiceZH>();
    else if (lang == u"ko")
        service = std::make_shared<SystemFontServiceKO>();
    else
        service = std::make_shared<SystemFontService>();
    if (!TPlatformServices::SupportsSystemFontService())
        return;
    // The old service goes first, so the new one takes its place.
    TPlatformServices::RemoveSystemFontService();
    TPlatformServices::AddSystemFontService(std::move(service));
}

// The list is thrown away; the call is made for Qt's loading of the fonts.
void PrepareFontList() { QFontDatabase::families(); }

}  // namespace MoSystemFontService
