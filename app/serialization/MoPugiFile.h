#pragma once
// A file read into a pugixml document, for the document model and for code
// that uses pugixml directly (key bindings, recent documents, update
// documents): as pugixml's own load_file, but opened through the guard of
// every read, so what is no regular file is refused unopened; and such a
// document written through the guard of every write.

#include <pugixml.hpp>

class MoAtomicFile;

// The document as parsed, in the buffer it then owns. A path refused by the
// guard gives status_io_error, a file that cannot be opened
// status_file_not_found, as pugixml gives it; errno tells why a file could
// not be opened or read, and is 0 otherwise.
pugi::xml_parse_result MoLoadPugiFile(pugi::xml_document& document, const char* path,
                                      unsigned options = pugi::parse_default,
                                      pugi::xml_encoding encoding = pugi::encoding_auto);

// Writes the document, as pugixml's save with these settings, into the file
// the guard opened, and commits it; true when the file holds it.
bool MoSavePugiFile(const pugi::xml_document& document, MoAtomicFile& file, const char* indent, unsigned flags,
                    pugi::xml_encoding encoding);
