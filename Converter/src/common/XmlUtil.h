#pragma once

#include <string>

namespace xmlutil {

// The encoding name that the XML declaration of a file names, as written;
// empty when the file cannot be read or declares none.
std::string getEncoding(const std::string& path);

} // namespace xmlutil
