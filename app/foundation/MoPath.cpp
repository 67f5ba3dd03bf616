/*
 * Builds, splits and checks path texts, and asks the disk about folders, temporary files and
 * listings. The work is largely passed on to TPath and TDirectory, with normalizeSeparators run
 * over built paths so that backslashes come out as slashes. Relative paths are worked out here
 * instead, by relativePath, which compares two texts character by character without looking at the
 * disk. A caught exception becomes a result: false, an empty text or list, or, in makeAbsolute,
 * the path with its separators normalised.
 */
#include "app/foundation/MoPath.h"

#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/IOUtils.h"
#include "platform/rtl/SysUtils.h"

namespace {

bool isSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// Meant for a single name, so both separators and the colon are in the list; kInvalidPathChars
// leaves them out because a whole path may contain them.
const char16_t kInvalidFileNameChars[] = u"/\\\u00A5<>*?\"|:;";
const char16_t kInvalidPathChars[] = u"<>*?\"|;";

// The relative path of p from the folder b, both with "/" only. Works on
// whole texts, so its result has no length limit.
std::u16string relativePath(const std::u16string& p, const std::u16string& b) {
    if (b.empty()) return p;
    if (p.find_first_of(u"/\\") == std::u16string::npos) return p;
    if (p.size() >= 2 && b.size() >= 2 && p[1] == u':' && b[1] == u':' && p[0] != b[0]) return p;

    // Walks the common start and remembers its last separator, since a match may end inside a
    // name: "a/bc/x" and "a/bd" agree up to "a/b", but only "a/" is a shared folder, so lastSep is
    // 1.
    std::size_t i = 0, lastSep = 0;
    while (i < p.size() && i < b.size() && p[i] == b[i]) {
        if (isSeparator(p[i])) lastSep = i;
        ++i;
    }
    const auto endsHere = [](const std::u16string& s, std::size_t at) {
        return at == s.size() || (isSeparator(s[at]) && at + 1 == s.size());
    };
    // Both name the same folder when nothing but one closing separator is left of either: "a/b"
    // from "a/b/" gives ".", and "a/b/" from "a/b" gives "./".
    if (endsHere(p, i) && endsHere(b, i)) {
        bool sepNear = (i < p.size() && isSeparator(p[i])) || (i > 0 && isSeparator(p[i - 1]));
        return sepNear ? u"./" : u".";
    }
    // One text ends exactly where the other has a separator, so the shorter is a whole parent of
    // the longer: for "a/b/x" from "a/b" lastSep moves to 3 and the result is "x".
    if ((i == p.size() && i < b.size() && isSeparator(b[i])) || (i < p.size() && isSeparator(p[i]) && i == b.size()))
        lastSep = i;

    std::u16string result;
    // From lastSep on, each separator of the base that is not its closing one is a folder to climb
    // out of: "a/c/d.png" from "a/b" has lastSep 1, which gives one "../" and then "c/d.png".
    for (std::size_t k = lastSep; k < b.size(); ++k)
        if (isSeparator(b[k]) && k + 1 < b.size()) result += u"../";
    // When the path is a parent of the base nothing of it is left to append, so the final slash is
    // dropped: "/a" from "/a/b" gives "..".
    if (lastSep < p.size()) result += p.substr(lastSep + 1);
    else if (!result.empty()) result.pop_back();
    return result;
}

}  // namespace

UnicodeString MoGetMoDirectoryName() { return u"Motiloom"; }

UnicodeString MoPath::normalizeSeparators(const UnicodeString& path) {
    std::u16string s = path.str();
    for (char16_t& c : s)
        if (c == u'\\') c = u'/';
    return s;
}

UnicodeString MoPath::toMessagePath(const UnicodeString& path) { return normalizeSeparators(path); }

UnicodeString MoPath::makeRelative(const UnicodeString& base, const UnicodeString& path) {
    return relativePath(normalizeSeparators(path).str(), normalizeSeparators(base).str());
}

UnicodeString MoPath::makeAbsolute(const UnicodeString& base, const UnicodeString& path) {
    // An empty path stands for the base folder, which is returned as given, without being made
    // absolute.
    if (path.IsEmpty()) return base;
    try {
        const UnicodeString p = normalizeSeparators(path);
        if (base.IsEmpty()) return TPath::GetFullPath(p);
        // Resolved against the base itself: changing the process's current
        // folder would move it under every other thread.
        return TPath::GetFullPath(TPath::Combine(TPath::GetFullPath(normalizeSeparators(base)), p));
    } catch (const Exception&) {
        return normalizeSeparators(path);
    }
}

UnicodeString MoPath::combine(const UnicodeString& first, const UnicodeString& second) {
    return normalizeSeparators(TPath::Combine(first, second));
}

// Acts on the whole process: relative paths, and makeAbsolute with an empty base, are resolved
// against the new folder from then on.
bool MoPath::setCurrentDirectory(const UnicodeString& path) {
    try {
        TDirectory::SetCurrentDirectory(path);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

UnicodeString MoPath::currentDirectory() {
    try {
        return normalizeSeparators(TDirectory::GetCurrentDirectory());
    } catch (const Exception&) {
        return UnicodeString();
    }
}

bool MoPath::createDirectory(const UnicodeString& path) {
    try {
        TDirectory::CreateDirectory(path);
    } catch (const Exception&) {
        return false;
    }
    // The folder's presence decides the result, not merely the lack of an exception.
    return TDirectory::Exists(path);
}

UnicodeString MoPath::documentsDirectory(bool shared) {
    // The all-users folder: /var/tmp outlives reboots and every user may
    // write there.
    if (shared) return u"/var/tmp";
    return combine(TPath::GetHomePath(), u"Documents");
}

UnicodeString MoPath::tempDirectory() { return normalizeSeparators(TPath::GetTempPath()); }

// The file already exists on return, so removing it is left to the caller; an empty text means
// that none could be created.
UnicodeString MoPath::tempFileName() {
    try {
        return normalizeSeparators(TPath::GetTempFileName());
    } catch (const Exception&) {
        return UnicodeString();
    }
}

bool MoPath::exists(const UnicodeString& path, bool followLink) { return TDirectory::Exists(path, followLink); }

UnicodeString MoPath::getDirectory(const UnicodeString& path) {
    return normalizeSeparators(TPath::GetDirectoryName(path));
}

UnicodeString MoPath::getFilename(const UnicodeString& path) { return TPath::GetFileName(path); }

UnicodeString MoPath::getFilenameWithoutExtension(const UnicodeString& path) {
    return TPath::GetFileNameWithoutExtension(path);
}

UnicodeString MoPath::getExtension(const UnicodeString& path, bool withDot) {
    UnicodeString ext = TPath::GetExtension(path);
    // Positions in a UnicodeString count from 1, so this removes the leading dot.
    if (!withDot && !ext.IsEmpty()) ext.Delete(1, 1);
    return ext;
}

bool MoPath::hasExtension(const UnicodeString& path) { return TPath::HasExtension(path); }

bool MoPath::isAbsolute(const UnicodeString& path) {
    if (path.IsEmpty()) return false;
    // Two leading separators, as in "//server/share", count as absolute whatever IsRelativePath
    // would answer.
    if (path.Length() >= 2 && isSeparator(path.At(1)) && isSeparator(path.At(2))) return true;
    return !TPath::IsRelativePath(path);
}

bool MoPath::isDriveRooted(const UnicodeString& path) { return TPath::IsDriveRooted(path); }

bool MoPath::isPathDirectory(const UnicodeString& path) {
    return !path.IsEmpty() && isSeparator(path.At(path.Length()));
}

UnicodeString MoPath::addSeparator(const UnicodeString& path) {
    // An empty path has no closing separator either, so it becomes "/".
    return isPathDirectory(path) ? path : path + u"/";
}

UnicodeString MoPath::replaceBaseName(const UnicodeString& path, const UnicodeString& baseName) {
    // The old extension is kept with its dot: "a/b.png" with the base name "c" gives "a/c.png".
    return combine(getDirectory(path), baseName + getExtension(path, true));
}

UnicodeString MoPath::changeExtension(const UnicodeString& path, const UnicodeString& extension) {
    return normalizeSeparators(TPath::ChangeExtension(path, extension));
}

UnicodeString MoPath::removeExtension(const UnicodeString& path) {
    return hasExtension(path) ? TPath::ChangeExtension(path, UnicodeString()) : path;
}

UnicodeStringDynArray MoPath::listFiles(const UnicodeString& folder, const UnicodeString& pattern, bool,
                                        bool recursive) {
    UnicodeStringDynArray files;
    try {
        files = TDirectory::GetFiles(folder, pattern.IsEmpty() ? UnicodeString(u"*") : pattern,
                                     recursive ? TSearchOption::soAllDirectories : TSearchOption::soTopDirectoryOnly);
    } catch (const Exception&) {
        return {};
    }
    for (auto& f : files) f = normalizeSeparators(f);
    return files;
}

UnicodeString MoPath::invalidFileNameChars() { return kInvalidFileNameChars; }
UnicodeString MoPath::invalidPathChars() { return kInvalidPathChars; }

bool MoPath::containsInvalidFileNameChars(const UnicodeString& name) {
    return name.str().find_first_of(kInvalidFileNameChars) != std::u16string::npos;
}

UnicodeString MoPath::replaceInvalidChars(const UnicodeString& text, const UnicodeString& replacement,
                                          const UnicodeString& characters) {
    // An empty replacement selects "_" and so cannot be used to delete characters: with both
    // defaults "a:b?" becomes "a_b_".
    const UnicodeString with = replacement.IsEmpty() ? UnicodeString(u"_") : replacement;
    const UnicodeString chars = characters.IsEmpty() ? invalidFileNameChars() : characters;
    UnicodeString result = text;
    for (char16_t c : chars.str())
        result = StringReplace(result, UnicodeString(c), with, TReplaceFlag::ReplaceAll);
    return result;
}

bool MoPath::containsInvalidPathChars(const UnicodeString& path) {
    // Only "/" splits the path, so a backslash stays inside its part and makes that part invalid.
    UnicodeStringDynArray parts = SplitString(path, u"/");
    std::size_t first = 0;
    // The colon of a drive is not allowed in a name, so the drive is checked apart and its part
    // skipped: "C:/a" splits at the colon into "C" and "/a", and a second colon would give three
    // pieces and fail.
    if (isDriveRooted(path)) {
        UnicodeStringDynArray drive = SplitString(path, u":");
        if (drive.size() != 2 || containsInvalidFileNameChars(drive[0])) return true;
        first = 1;
    }
    for (std::size_t i = first; i < parts.size(); ++i)
        if (containsInvalidFileNameChars(parts[i])) return true;
    return false;
}

bool MoPath::isWritable(const UnicodeString& folder) {
    if (folder.IsEmpty()) return true;
    // The probe is the temporary file of a save: nothing of it can be left.
    return MoAtomicFile::canCreateIn(folder.ToUtf8());
}
