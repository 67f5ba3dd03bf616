#pragma once
// The zip archive of one log file.

#include <string>

namespace qdlogsend {

// Makes a new zip file at archivePath (mode 0600; an existing file or link
// there makes it fail) holding one deflate entry named by filePath's name
// without folders, dated by the file's modification time. On failure
// nothing made here is left at archivePath.
bool Compress(const std::string& archivePath, const std::string& filePath);

}  // namespace qdlogsend
