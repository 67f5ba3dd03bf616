#pragma once
// The address of a search of the help site: the build's search page with
// the query standing twice, as the "q" parameter and in the fragment.

#include "platform/rtl/UnicodeString.h"

#include <string>

// The search page of the build, up to and including its engine parameter.
const char* MoHelpSearchPage();
// The search page's address for the query, percent-encoded as UTF-8:
// plain ASCII whatever the query holds.
std::string MoHelpSearchAddress(const UnicodeString& query);
