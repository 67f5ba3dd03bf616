#pragma once
// Path, file and folder functions of the runtime library. Paths use "/";
// failures of the system raise EInOutError carrying the errno value.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>

enum class TSearchOption { soTopDirectoryOnly, soAllDirectories };

class TPath {
public:
    static constexpr char16_t DirectorySeparatorChar = u'/';

    // Joins two parts with one separator; an absolute second part wins.
    static UnicodeString Combine(const UnicodeString& first, const UnicodeString& second);
    // Absolute form against the current folder, "." and ".." folded away.
    static UnicodeString GetFullPath(const UnicodeString& path);
    // Everything before the last separator ("/" for a file in the root).
    static UnicodeString GetDirectoryName(const UnicodeString& path);
    static UnicodeString GetFileName(const UnicodeString& path);
    static UnicodeString GetFileNameWithoutExtension(const UnicodeString& path);
    // From the last dot of the file name on (".png"); empty when the name
    // has no dot other than a leading one.
    static UnicodeString GetExtension(const UnicodeString& path);
    static bool HasExtension(const UnicodeString& path);
    // The extension may come with or without its dot; empty removes it.
    static UnicodeString ChangeExtension(const UnicodeString& path, const UnicodeString& extension);
    static bool IsRelativePath(const UnicodeString& path);
    static bool IsDriveRooted(const UnicodeString& path);
    // Whether a file name matches a mask of "*" and "?" (ASCII letters
    // compare without case).
    static bool MatchesPattern(const UnicodeString& fileName, const UnicodeString& pattern);

    static UnicodeString GetHomePath();
    // The temporary folder: TMPDIR where it names a folder this process can
    // write in, else /tmp, else /var/tmp. Where none can be written, TMPDIR
    // (or /tmp) all the same, so that what fails in it names it.
    static UnicodeString GetTempPath();
    // Creates an empty file of a new unique name in the temporary folder.
    static UnicodeString GetTempFileName();
    // 32 random hexadecimal digits.
    static UnicodeString GetGUIDFileName();
};

class TFile {
public:
    // A file (not a folder) at the path; followLink false looks at a link itself.
    static bool Exists(const UnicodeString& path, bool followLink = true);
    // Copies through the write guard (MoAtomicFile.h) as a file of the
    // program's own, so a failed copy never leaves a half-written
    // destination, nor any where a device, a pipe, a socket or a folder
    // stands (EEXIST); a source and a destination that are the same file
    // raise, and so does a source that is no regular file (MoFileRead.h).
    static void Copy(const UnicodeString& source, const UnicodeString& destination, bool overwrite);
    // Renames; across file systems copies and then deletes the source.
    // An existing regular destination is replaced; a device, a pipe or a
    // socket is not (EEXIST).
    static void Move(const UnicodeString& source, const UnicodeString& destination);
    // Removes a file or a link; a device, a pipe or a socket is not removed
    // (EPERM).
    static void Delete(const UnicodeString& path);
    static std::int64_t GetSize(const UnicodeString& path);
};

class TDirectory {
public:
    static bool Exists(const UnicodeString& path, bool followLink = true);
    static void CreateDirectory(const UnicodeString& path);   // with missing parents
    // Files whose names match the mask, each as the folder joined with its
    // path below it, sorted by path. A missing folder raises
    // EDirectoryNotFoundException.
    static UnicodeStringDynArray GetFiles(const UnicodeString& path, const UnicodeString& pattern,
                                          TSearchOption option);
    static UnicodeString GetCurrentDirectory();
    static void SetCurrentDirectory(const UnicodeString& path);
};
