#pragma once
// The parts of an absolute URL (RFC 3986), for deciding what an address
// names before it is handed on. Only ASCII URLs are read: a text with a
// space, a control character, a character outside the URL alphabet or a
// broken percent escape is no URL.

#include <string>

struct MoUrlParts {
    std::string scheme;     // lower-cased
    bool hasAuthority = false;
    std::string host;       // as written, without user information and port
    std::string port;       // the digits after the host's ":", empty when none
    std::string path;       // as written (percent escapes kept)
};

// True for a text of the form scheme ":" rest, with the parts filled in.
bool moParseUrl(const std::string& text, MoUrlParts& parts);
// The path of a file URL with its percent escapes decoded; false for a URL
// of another scheme, of another host than "" or "localhost", or whose path
// decodes to a zero byte.
bool moFileUrlPath(const MoUrlParts& parts, std::string& path);
