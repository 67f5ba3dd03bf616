#include "libqdlog/qdlogsend/Compress.h"

#include "platform/rtl/MoFileRead.h"

#include <minizip/zip.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qdlogsend {

namespace {

// minizip opens its file through this: a new private file, never a link.
voidpf openNewPrivate(voidpf, const void* filename, int mode) {
    if (!(mode & ZLIB_FILEFUNC_MODE_CREATE)) return nullptr;
    int fd = ::open(static_cast<const char*>(filename), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) ::close(fd);
    return file;
}

}  // namespace

bool Compress(const std::string& archivePath, const std::string& filePath) {
    int input = MoOpenToRead(filePath.c_str(), O_NOFOLLOW);
    if (input < 0) return false;
    struct stat st {};
    if (::fstat(input, &st) != 0) {
        ::close(input);
        return false;
    }
    zlib_filefunc64_def files;
    fill_fopen64_filefunc(&files);
    files.zopen64_file = openNewPrivate;
    zipFile zip = zipOpen2_64(archivePath.c_str(), APPEND_STATUS_CREATE, nullptr, &files);
    if (!zip) {
        ::close(input);
        return false;
    }

    zip_fileinfo info{};
    std::tm local{};
    ::localtime_r(&st.st_mtime, &local);
    info.tmz_date.tm_sec = uInt(local.tm_sec);
    info.tmz_date.tm_min = uInt(local.tm_min);
    info.tmz_date.tm_hour = uInt(local.tm_hour);
    info.tmz_date.tm_mday = uInt(local.tm_mday);
    info.tmz_date.tm_mon = uInt(local.tm_mon);
    info.tmz_date.tm_year = uInt(local.tm_year + 1900);
    std::string::size_type slash = filePath.find_last_of('/');
    std::string entry = slash == std::string::npos ? filePath : filePath.substr(slash + 1);

    // Logs stay far below 4 GiB, so no zip64 records: any reader takes it.
    bool ok = zipOpenNewFileInZip64(zip, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    if (ok) {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            ssize_t got = ::read(input, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ok = got == 0;
                break;
            }
            if (zipWriteInFileInZip(zip, buffer.data(), unsigned(got)) != ZIP_OK) {
                ok = false;
                break;
            }
        }
        ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    }
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    ::close(input);
    if (!ok) ::unlink(archivePath.c_str());
    return ok;
}

}  // namespace qdlogsend
