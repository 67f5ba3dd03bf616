#pragma once
// A user's locale for the process while the object lives, as the
// user-interface library sets it at start (the C library's and, for good
// measure, the C++ library's global locale); the one before comes back at
// the end. scripts/install-deps provides the locales the tests name.

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

class MoUserLocale {
public:
    explicit MoUserLocale(const char* name) : previousC_(std::setlocale(LC_ALL, nullptr)) {
        try {
            std::locale::global(std::locale(name));
            ok_ = true;
        } catch (const std::runtime_error&) {
            ADD_FAILURE() << "no locale " << name << " on this machine (scripts/install-deps makes it)";
        }
    }
    ~MoUserLocale() {
        std::locale::global(previous_);
        std::setlocale(LC_ALL, previousC_.c_str());
    }
    MoUserLocale(const MoUserLocale&) = delete;
    MoUserLocale& operator=(const MoUserLocale&) = delete;

    bool ok() const { return ok_; }

private:
    std::locale previous_;
    std::string previousC_;
    bool ok_ = false;
};

// The locales whose numbers differ from the C locale's: a decimal comma,
// and a comma with a narrow no-break space grouping thousands.
inline constexpr const char* kMoCommaLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8"};
