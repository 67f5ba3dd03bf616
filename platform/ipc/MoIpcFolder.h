#pragma once
// Folders private to the current user: the place of the local link's names
// and of the usage-log spool.

#include <string>

// The user's home folder: $HOME, else the password database's entry. Empty
// when neither gives one.
std::string moIpcHomeFolder();

// Makes the folder at path, with its missing parents, each new one with mode
// 0700, or accepts an existing one. The folder itself must then be a real
// folder (not a link) owned by this user; a wider mode is narrowed to 0700.
// False when it cannot be made or is not ours.
bool moIpcMakePrivateFolder(const std::string& path);

// The private folder of the local link: $XDG_RUNTIME_DIR/qdlog when that
// variable holds an absolute path, else <home>/.cache/qdlog; made by
// moIpcMakePrivateFolder. Empty when it cannot be had.
std::string moIpcLinkFolder();
