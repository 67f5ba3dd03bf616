#pragma once
// The program's system font services, one per UI language; the start-up
// installs the one of the UI language so that every control without an
// explicit font uses its family and size.

#include "platform/ui/Graphics.h"

#include <functional>

class SystemFontService : public IFMXSystemFontService {
public:
    UnicodeString GetDefaultFontFamilyName() override;
    float GetDefaultFontSize() override;
};

class SystemFontServiceJA : public SystemFontService {
public:
    UnicodeString GetDefaultFontFamilyName() override;
};

class SystemFontServiceZH : public SystemFontService {
public:
    UnicodeString GetDefaultFontFamilyName() override;
};

class SystemFontServiceKO : public SystemFontService {
public:
    UnicodeString GetDefaultFontFamilyName() override;
};

namespace MoSystemFontService {
// Installs the service of the language code ("ja", "zh", "ko"; any other
// code gets the plain service). An empty code takes the user's preferred
// language. Nothing is registered when the platform offers no font service.
void SetInternationalFont(const UnicodeString& code);
// Where the preferred language comes from (the shell's service); until set,
// an empty code counts as "en".
void SetPreferredLanguageSource(std::function<UnicodeString()> source);
// Reads the system's font list, which the first text of the process needs;
// any thread may call it, and text drawn meanwhile waits for it.
void PrepareFontList();
}  // namespace MoSystemFontService
