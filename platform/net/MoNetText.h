#pragma once
// Encodings of 8-bit text for request lines and header values.

#include <string>

// Letters, digits and "!#$&'()*+,-./:;=?@_~" stay; every other byte
// becomes "%" and two upper-case hexadecimal digits.
std::string moNetPercentEncode(const std::string& bytes);
// RFC 4648 Base64 with padding.
std::string moNetBase64(const std::string& bytes);
