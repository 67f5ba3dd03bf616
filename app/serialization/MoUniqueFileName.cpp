/*
 * Looks for a path that is not in use by testing numbered variants of the file name in the same
 * folder, in rising order. It only tests for existence and creates nothing.
 */
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/serialization/MoUniqueName.h"

UnicodeString MoGetUniqueFileName(const UnicodeString& path, bool parseSuffix, int maxNumber) {
    if (!MoFile::exists(path, true)) return path;
    int start = 1;
    int width = 0;
    UnicodeString base = path;
    const UnicodeString folder = MoPath::getDirectory(path);
    const UnicodeString extension = MoPath::getExtension(path, true);
    UnicodeString stem = MoPath::getFilenameWithoutExtension(path);
    int number = 0;
    // A stem "a_07" gives stem "a", number 7 and width 2, so the search starts at 8 with "a_08".
    if (parseSuffix && mo_unique_name::splitNumberSuffix(stem, &stem, &number, &width)) {
        start = number + 1;
        if (start > maxNumber) {
            // Every number the path could take is already spent.
            writeLog(MoLogLevel::warning, u"No creatable filepath with digits found for %s. maxNumber:%d.",
                     {path, maxNumber});
            return UnicodeString();
        }
        base = MoPath::combine(folder, stem + extension);
    }
    // Start is 1 without a parsed suffix, where base is still the taken path, or after a suffix of
    // zero: "a_0" tries plain "a" before "a_1".
    if (start == 1 && !MoFile::exists(base, true)) return base;
    for (int i = start; i <= maxNumber; ++i) {
        const UnicodeString candidate = MoPath::combine(folder, stem + mo_unique_name::numberSuffix(i, width) + extension);
        if (!MoFile::exists(candidate, true)) return candidate;
    }
    // Returning the last candidate would hand out an existing file's path.
    writeLog(MoLogLevel::warning, u"No creatable filepath with digits found for %s. maxNumber:%d.", {path, maxNumber});
    return UnicodeString();
}
