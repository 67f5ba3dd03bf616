#pragma once
// Path operations of the program. Paths are UnicodeString texts with "/"
// as separator: every function that builds a path turns backslashes into
// slashes.

#include "platform/rtl/UnicodeString.h"

class MoPath {
public:
    // The path relative to the base folder ("../c/d.png"), or the path
    // itself when the base is empty, the path has no separator or the two
    // lie on different drives.
    static UnicodeString makeRelative(const UnicodeString& base, const UnicodeString& path);
    // The absolute, normalised form of a path taken relative to the base
    // folder (the current folder when the base is empty). The current
    // folder of the process is never changed.
    static UnicodeString makeAbsolute(const UnicodeString& base, const UnicodeString& path);
    static UnicodeString combine(const UnicodeString& first, const UnicodeString& second);
    static bool setCurrentDirectory(const UnicodeString& path);
    static UnicodeString currentDirectory();
    // Creates the folder with its missing parents; true when it exists afterwards.
    static bool createDirectory(const UnicodeString& path);
    // The user's Documents folder, or with shared the folder shared by all
    // users of the machine.
    static UnicodeString documentsDirectory(bool shared);
    static UnicodeString tempDirectory();
    // Creates a new empty file of a unique name in the temporary folder.
    static UnicodeString tempFileName();
    // Whether a folder exists at the path.
    static bool exists(const UnicodeString& path, bool followLink);
    static UnicodeString getDirectory(const UnicodeString& path);
    static UnicodeString getFilename(const UnicodeString& path);
    static UnicodeString getFilenameWithoutExtension(const UnicodeString& path);
    // ".png" with the dot, "png" without; empty when there is none.
    static UnicodeString getExtension(const UnicodeString& path, bool withDot);
    static bool hasExtension(const UnicodeString& path);
    static bool isAbsolute(const UnicodeString& path);
    static bool isDriveRooted(const UnicodeString& path);
    // Not empty and ends with "/" or "\".
    static bool isPathDirectory(const UnicodeString& path);
    static UnicodeString addSeparator(const UnicodeString& path);
    static UnicodeString replaceBaseName(const UnicodeString& path, const UnicodeString& baseName);
    // The extension may be given with or without its dot.
    static UnicodeString changeExtension(const UnicodeString& path, const UnicodeString& extension);
    static UnicodeString removeExtension(const UnicodeString& path);
    static UnicodeString normalizeSeparators(const UnicodeString& path);
    // The form of a path shown in messages and logs.
    static UnicodeString toMessagePath(const UnicodeString& path);
    // Files of the folder whose names match the mask ("*.png"), searching
    // subfolders when recursive; each entry is the folder joined with the
    // file's path below it. Empty when the folder cannot be listed. The
    // relative flag does not change the entries.
    static UnicodeStringDynArray listFiles(const UnicodeString& folder, const UnicodeString& pattern,
                                           bool relative, bool recursive);
    // Characters that may not stand in a file name / anywhere in a path.
    static UnicodeString invalidFileNameChars();
    static bool containsInvalidFileNameChars(const UnicodeString& name);
    // Replaces each of the characters (default: invalidFileNameChars) by
    // the replacement (default "_").
    static UnicodeString replaceInvalidChars(const UnicodeString& text, const UnicodeString& replacement,
                                             const UnicodeString& characters);
    static UnicodeString invalidPathChars();
    static bool containsInvalidPathChars(const UnicodeString& path);
    // Whether a file can be created in the folder (an empty folder counts
    // as writable).
    static bool isWritable(const UnicodeString& folder);
};

// The name of the product's data folder under Documents.
UnicodeString MoGetMoDirectoryName();
