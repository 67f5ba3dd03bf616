#pragma once
// A document rename changes the disk at once and cannot be undone; the
// files that name the document must then name its new file at once too, or
// a project whose saves are all declined afterwards names a file that is
// gone.

#include "platform/rtl/UnicodeString.h"

class MoDocumentBase;
class MoProject;

// Rewrites on disk the names of a document renamed from oldPath (its path
// relative to its base folder) and oldName: in the project file (its lists
// of documents, last selections and collapsed source-list nodes), in the
// animation packs (their cell map table, instance parts and effect parts)
// and in the effects (their emitters' cell maps) that the project lists on
// disk or in memory. Nothing else in those files changes: the unsaved edits
// of the project and of those documents stay unsaved. A file that cannot be
// read is left alone; one that cannot be written is reported.
void MoWriteRenamedReferences(MoProject& project, const MoDocumentBase& renamed, const UnicodeString& oldPath,
                              const UnicodeString& oldName);
