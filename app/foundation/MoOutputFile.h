#pragma once
// The files the program writes for the user beside its own documents (the
// frames and pages of a render, sprite sheets, property lists, captures):
// each written whole or not at all, beside its target first (MoAtomicFile),
// with nothing synced to disk.

#include "platform/rtl/UnicodeString.h"

#include <cstddef>

// Replaces the file at path (UTF-8 when opened) with the bytes; an earlier
// file of that name stays as it was until the new one is whole. False,
// logged at the error level with "Cannot create file." and the path, when
// it could not be written.
bool MoWriteWholeFile(const UnicodeString& path, const void* data, std::size_t size);
