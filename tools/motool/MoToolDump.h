#pragma once
// "motool dump IN": one command for every document kind. A kind registers
// its dumper by file extension (without the dot) from a Cmd*.cpp file:
//   static const MoToolDumper reg("mopj", &dumpProject);
// The dumper prints the document to standard output and returns the exit code.

#include <string>

using MoToolDumpFn = int (*)(const std::string& path);

struct MoToolDumper {
    MoToolDumper(const char* extension, MoToolDumpFn dump);
};

// Prints an XML document's text as one "path = text" line per element and
// attribute in document order, each element with its position among
// same-named siblings (/MotiloomAnimePack/animeList/anime[1]/name = walk);
// the root's writer attributes are left out. False for text that is no
// document.
bool MoToolDumpXml(const std::string& text);
