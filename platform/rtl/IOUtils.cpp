/*
 * Provides path, file and directory operations on Linux system calls and std::filesystem. The path
 * functions mostly work on the text alone, with "/" as the separator and UnicodeString positions
 * counted from 1, while the file and directory functions convert to UTF-8 and ask the system.
 * Failures of the system go through one helper that raises EInOutError with the errno value and
 * the path, so callers can tell the causes apart; the Exists queries answer false instead.
 */
#include "platform/rtl/IOUtils.h"

#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/MoFileRead.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The error number arrives as an argument, so callers must take errno before any cleanup that
// could overwrite it.
[[noreturn]] void raiseSystem(int errorCode, const UnicodeString& path) {
    throw EInOutError(SysErrorMessage(errorCode) + u": " + path, errorCode);
}

bool statOf(const UnicodeString& path, bool followLink, struct stat& st) {
    // An empty path fails without a system call, so errno says nothing about it; callers that
    // report the error supply ENOENT themselves.
    if (path.IsEmpty()) return false;
    std::string p = path.ToUtf8();
    return (followLink ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st)) == 0;
}

std::size_t lastSeparator(const std::u16string& s) { return s.rfind(u'/'); }

// Position of the extension's dot in s, or npos. A leading dot of the file
// name and a dot that ends it do not begin an extension.
std::size_t extensionDot(const std::u16string& s) {
    std::size_t nameStart = lastSeparator(s);
    nameStart = nameStart == std::u16string::npos ? 0 : nameStart + 1;
    std::size_t dot = s.rfind(u'.');
    // For "x/a.tar.gz" the name starts at 2 and the dot at 7 counts. ".profile" has its dot at the
    // start of the name, and in "a.b/c" the dot lies in the folder part, so neither has an
    // extension.
    if (dot == std::u16string::npos || dot <= nameStart || dot + 1 == s.size()) return std::u16string::npos;
    return dot;
}

// Folds A to Z only, so other letters must match exactly and the result does not depend on the
// locale.
char16_t foldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool matches(std::u16string_view name, std::u16string_view mask) {
    // Iterative wildcard match with one backtracking point for "*".
    std::size_t n = 0, m = 0, starM = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == u'?' || foldAscii(mask[m]) == foldAscii(name[n]))) {
            ++n, ++m;
        } else if (m < mask.size() && mask[m] == u'*') {
            // The star first stands for nothing; its place in the mask and the current place in
            // the name are kept as the point to return to.
            starM = m++;
            starN = n;
        } else if (starM != std::u16string_view::npos) {
            // On a mismatch the latest star takes in one more character and matching resumes
            // behind it. With "a.b.c" and "*.c" the first dot fits but "b" is not "c", so the star
            // grows until it covers "a.b". Going back only to the latest star is enough, as an
            // earlier one could gain nothing by growing.
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    // The name is used up here, so the mask matches only if nothing but stars was left in it.
    return m == mask.size();
}

void closeQuietly(int fd) {
    if (fd >= 0) ::close(fd);
}

}  // namespace

UnicodeString TPath::Combine(const UnicodeString& first, const UnicodeString& second) {
    if (second.IsEmpty()) return first;
    // An absolute second path replaces the first: "/a" with "/b" gives "/b".
    if (first.IsEmpty() || second.At(1) == u'/') return second;
    if (first.EndsWith(u"/")) return first + second;
    return first + u"/" + second;
}

// Makes a path absolute and removes ".", ".." and doubled slashes by text alone: links are not
// resolved and nothing has to exist. "/a/./b/../c" becomes "/a/c". Relative paths depend on the
// process's current directory at the time of the call.
UnicodeString TPath::GetFullPath(const UnicodeString& path) {
    if (path.IsEmpty()) throw EArgumentException(u"Invalid path");
    std::u16string whole = IsRelativePath(path) ? Combine(TDirectory::GetCurrentDirectory(), path).str() : path.str();
    // Splitting loses a final slash, so it is remembered here and put back at the end.
    bool trailing = whole.back() == u'/';
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (start <= whole.size()) {
        std::size_t end = whole.find(u'/', start);
        if (end == std::u16string::npos) end = whole.size();
        std::u16string part = whole.substr(start, end - start);
        if (part == u"..") {
            // A ".." at the root has nothing to remove and is dropped: "/../b" becomes "/b".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::u16string out;
    for (const auto& part : parts) out += u'/' + part;
    // The root leaves no parts and still needs its one slash.
    if (out.empty() || trailing) out += u'/';
    return out;
}

UnicodeString TPath::GetDirectoryName(const UnicodeString& path) {
    const std::u16string& s = path.str();
    std::size_t sep = lastSeparator(s);
    if (sep == std::u16string::npos) return UnicodeString();
    // The root's own slash is kept: "/a" gives "/" while "a/b" gives "a". Cutting at 0 would
    // return an empty text, which here means no directory part.
    if (sep == 0) return u"/";
    return s.substr(0, sep);
}

UnicodeString TPath::GetFileName(const UnicodeString& path) {
    const std::u16string& s = path.str();
    std::size_t sep = lastSeparator(s);
    // A path that ends in "/" has an empty file name.
    return sep == std::u16string::npos ? path : UnicodeString(s.substr(sep + 1));
}

UnicodeString TPath::GetFileNameWithoutExtension(const UnicodeString& path) {
    UnicodeString name = GetFileName(path);
    std::size_t dot = extensionDot(name.str());
    return dot == std::u16string::npos ? name : UnicodeString(name.str().substr(0, dot));
}

// The result includes the dot, and only the last extension counts: "a.tar.gz" gives ".gz".
UnicodeString TPath::GetExtension(const UnicodeString& path) {
    std::size_t dot = extensionDot(path.str());
    return dot == std::u16string::npos ? UnicodeString() : UnicodeString(path.str().substr(dot));
}

bool TPath::HasExtension(const UnicodeString& path) { return extensionDot(path.str()) != std::u16string::npos; }

UnicodeString TPath::ChangeExtension(const UnicodeString& path, const UnicodeString& extension) {
    std::size_t dot = extensionDot(path.str());
    UnicodeString base = dot == std::u16string::npos ? path : UnicodeString(path.str().substr(0, dot));
    // An empty extension removes the old one together with its dot. Otherwise the dot is optional:
    // "a.txt" becomes "a.bak" with either "bak" or ".bak".
    if (extension.IsEmpty()) return base;
    return extension.At(1) == u'.' ? base + extension : base + u"." + extension;
}

bool TPath::IsRelativePath(const UnicodeString& path) { return path.IsEmpty() || path.At(1) != u'/'; }

bool TPath::IsDriveRooted(const UnicodeString& path) {
    if (path.Length() < 2 || path.At(2) != u':') return false;
    char16_t c = foldAscii(path.At(1));
    return c >= u'a' && c <= u'z';
}

bool TPath::MatchesPattern(const UnicodeString& fileName, const UnicodeString& pattern) {
    // "*.*" names every file, dotted or not, as the mask always has.
    if (pattern == u"*.*") return true;
    return matches(fileName.view(), pattern.view());
}

UnicodeString TPath::GetHomePath() {
    // An empty HOME counts as unset, and the user's entry in the password database is asked next.
    if (const char* home = std::getenv("HOME"); home && *home) return UnicodeString(home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return UnicodeString(pw->pw_dir);
    return u"/";
}

UnicodeString TPath::GetTempPath() {
    // Creating a file in a folder takes both write and search permission. AT_EACCESS checks them
    // for the effective user, the one that file operations run as.
    const auto writable = [](const std::string& folder) {
        struct stat st {};
        return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
               ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    };
    std::string named;
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) {
        named = tmp;
        while (named.size() > 1 && named.back() == '/') named.pop_back();
        if (writable(named)) return UnicodeString(named);
    }
    for (const char* folder : {"/tmp", "/var/tmp"})
        if (writable(folder)) return UnicodeString(folder);
    // With no usable folder the configured one is still returned, so an error raised when a file
    // is created there names the folder the user set.
    return named.empty() ? UnicodeString(u"/tmp") : UnicodeString(named);
}

UnicodeString TPath::GetTempFileName() {
    std::string pattern = Combine(GetTempPath(), u"tmpXXXXXX").ToUtf8();
    // mkstemp replaces the six X in the buffer itself and creates the file, so the name is already
    // taken when it is returned. The empty file stays for the caller to use and delete.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) raiseSystem(errno, UnicodeString(pattern));
    ::close(fd);
    return UnicodeString(pattern);
}

UnicodeString TPath::GetGUIDFileName() {
    // Each thread has its own generator, so no lock is needed.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static const char digits[] = "0123456789ABCDEF";
    std::u16string out;
    for (int word = 0; word < 2; ++word) {
        std::uint64_t v = engine();
        // Each 64-bit word gives 16 hexadecimal digits, lowest four bits first, so the name has 32
        // digits and no dashes. The disk is not consulted.
        for (int i = 0; i < 16; ++i, v >>= 4) out += static_cast<char16_t>(digits[v & 0xF]);
    }
    return out;
}

bool TFile::Exists(const UnicodeString& path, bool followLink) {
    struct stat st {};
    // Whatever is not a directory counts, devices and pipes included. With followLink false a link
    // counts even when its target is gone.
    return statOf(path, followLink, st) && !S_ISDIR(st.st_mode);
}

void TFile::Copy(const UnicodeString& source, const UnicodeString& destination, bool overwrite) {
    std::string src = source.ToUtf8();
    int in = MoOpenToRead(src.c_str());
    if (in < 0) raiseSystem(errno, source);
    struct stat from {};
    if (::fstat(in, &from) != 0) {
        int e = errno;
        closeQuietly(in);
        raiseSystem(e, source);
    }
    struct stat to {};
    if (statOf(destination, true, to)) {
        // The same device and inode mean one file, even when it is reached through a link or a
        // second name, and copying a file onto itself is refused with EINVAL. Without overwrite,
        // whatever exists there gives EEXIST.
        int e = !overwrite ? EEXIST : (to.st_dev == from.st_dev && to.st_ino == from.st_ino) ? EINVAL : 0;
        if (e != 0) {
            closeQuietly(in);
            raiseSystem(e, destination);
        }
    }
    MoAtomicFile out;
    if (!out.open(destination.ToUtf8(), MoWriteTarget::ownFile, false)) {
        closeQuietly(in);
        raiseSystem(out.errorCode(), destination);
    }
    int failure = 0;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        // A signal may interrupt the read before any data arrives, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { failure = errno; break; }
        if (n == 0) break;
        out.write(buffer, static_cast<std::size_t>(n));
        if (out.errorCode() != 0) break;
    }
    closeQuietly(in);
    // The source's permission bits are set before commit. The mask drops the file type, so 0100644
    // becomes 0644.
    if (!failure && !out.setMode(from.st_mode & 07777)) failure = errno;
    // Commit is reached only when reading and setting the mode have succeeded; on a failure the
    // output is abandoned and the error raised.
    if (!failure && !out.commit()) failure = out.errorCode();
    if (failure) {
        out.abandon();
        raiseSystem(failure, destination);
    }
}

void TFile::Move(const UnicodeString& source, const UnicodeString& destination) {
    std::string src = source.ToUtf8();
    // A device, a pipe or a socket there, or at the end of a link there, is
    // never renamed over.
    struct stat to {};
    // A missing destination and a directory both pass on to rename, which decides about them
    // itself.
    if (statOf(destination, true, to) && !S_ISREG(to.st_mode) && !S_ISDIR(to.st_mode))
        raiseSystem(EEXIST, destination);
    if (::rename(src.c_str(), destination.ToUtf8().c_str()) == 0) return;
    int e = errno;
    // EXDEV means the two paths lie on different file systems, where rename cannot work. Other
    // errors are final.
    if (e != EXDEV) raiseSystem(e, source);
    // The source is removed only after the copy has completed, so a failed copy leaves it in
    // place. If the removal fails, both files exist and the error is raised.
    Copy(source, destination, true);
    if (::unlink(src.c_str()) != 0) raiseSystem(errno, source);
}

void TFile::Delete(const UnicodeString& path) {
    // A device, a pipe or a socket (a writer's output written in place) is
    // never removed; a link to one goes as a link.
    struct stat st {};
    // lstat looks at the entry itself and not at a link's target. Directories and missing paths go
    // on to unlink, whose error is then reported.
    if (statOf(path, false, st) && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode))
        raiseSystem(EPERM, path);
    if (::unlink(path.ToUtf8().c_str()) != 0) raiseSystem(errno, path);
}

std::int64_t TFile::GetSize(const UnicodeString& path) {
    struct stat st {};
    if (!statOf(path, true, st)) raiseSystem(path.IsEmpty() ? ENOENT : errno, path);
    return st.st_size;
}

bool TDirectory::Exists(const UnicodeString& path, bool followLink) {
    struct stat st {};
    // With followLink false a link to a directory does not count as one.
    return statOf(path, followLink, st) && S_ISDIR(st.st_mode);
}

void TDirectory::CreateDirectory(const UnicodeString& path) {
    std::error_code ec;
    // Creates missing parents too, and a directory that already exists is no error. The error_code
    // form keeps std::filesystem from throwing its own exception type.
    fs::create_directories(fs::path(path.ToUtf8()), ec);
    if (ec) raiseSystem(ec.value(), path);
}

// Returns each match as the given path joined with the entry's place below it: searching "d" may
// yield "d/sub/a.txt". The result is relative when path is, and empty when nothing matches.
UnicodeStringDynArray TDirectory::GetFiles(const UnicodeString& path, const UnicodeString& pattern,
                                           TSearchOption option) {
    if (!Exists(path)) throw EDirectoryNotFoundException(u"Directory not found: " + path, ENOENT);
    fs::path root(path.ToUtf8());
    UnicodeStringDynArray files;
    std::error_code ec;
    auto take = [&](const fs::directory_entry& entry) {
        std::error_code ignored;
        // Links to regular files are included, since this check follows them. An entry whose type
        // cannot be found out is left out and does not end the search.
        if (!entry.is_regular_file(ignored)) return;
        // The pattern is tested against the file name alone, so folder names play no part in a
        // recursive search.
        if (!TPath::MatchesPattern(UnicodeString(entry.path().filename().string()), pattern)) return;
        files.push_back(TPath::Combine(path, UnicodeString(entry.path().lexically_relative(root).string())));
    };
    if (option == TSearchOption::soAllDirectories) {
        // Subfolders that may not be read are skipped, and links to directories are not entered,
        // so a link cycle cannot trap the search.
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            take(*it);
    } else {
        for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) take(*it);
    }
    // An error part way discards the files found so far, so a returned list comes from a search
    // that ran to its end.
    if (ec) raiseSystem(ec.value(), path);
    // The system lists entries in no fixed order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

UnicodeString TDirectory::GetCurrentDirectory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec) raiseSystem(ec.value(), u".");
    return UnicodeString(cwd.string());
}

void TDirectory::SetCurrentDirectory(const UnicodeString& path) {
    // The current directory belongs to the whole process, so this changes how relative paths
    // resolve in every thread. An empty path makes no system call and is reported as ENOENT.
    if (path.IsEmpty() || ::chdir(path.ToUtf8().c_str()) != 0) raiseSystem(path.IsEmpty() ? ENOENT : errno, path);
}
