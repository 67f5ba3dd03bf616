/*
 * Loads and saves pugixml documents through the program's own file helpers. Loading reads the
 * whole file into one buffer that the document takes over; saving streams the text into a
 * MoAtomicFile and then commits it.
 */
#include "app/serialization/MoPugiFile.h"

#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/MoFileRead.h"

#include <cerrno>
#include <cstddef>

#include <sys/stat.h>
#include <unistd.h>

pugi::xml_parse_result MoLoadPugiFile(pugi::xml_document& document, const char* path, unsigned options,
                                      pugi::xml_encoding encoding) {
    document.reset();
    pugi::xml_parse_result parsed;
    const int fd = MoOpenToRead(path);
    if (fd < 0) {
        const bool refused = errno == EISDIR || errno == EINVAL;
        parsed.status = refused ? pugi::status_io_error : pugi::status_file_not_found;
        return parsed;
    }
    // Kept aside because close may overwrite errno. It stays 0 if the file ends early, and the
    // status is then an I/O error.
    int error = 0;
    struct stat status {};
    void* contents = nullptr;
    std::size_t size = 0;
    parsed.status = pugi::status_io_error;
    if (::fstat(fd, &status) != 0) {
        error = errno;
    } else {
        // pugixml's allocator: the tree memory, where the program installed it.
        size = static_cast<std::size_t>(status.st_size);
        // The extra byte keeps the request above zero for an empty file.
        contents = pugi::get_memory_allocation_function()(size + 1);
        if (!contents) parsed.status = pugi::status_out_of_memory;
    }
    std::size_t got = 0;
    // One read may deliver less than asked for, so reading goes on until size bytes have arrived.
    while (contents && got < size) {
        const ssize_t n = ::read(fd, static_cast<char*>(contents) + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) error = errno;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    errno = error;
    // The document owns the buffer from here, even if parsing fails, so it is freed below only
    // when this call is not reached.
    if (contents && got == size) return document.load_buffer_inplace_own(contents, size, options, encoding);
    if (contents) pugi::get_memory_deallocation_function()(contents);
    return parsed;
}

bool MoSavePugiFile(const pugi::xml_document& document, MoAtomicFile& file, const char* indent, unsigned flags,
                    pugi::xml_encoding encoding) {
    struct Writer final : pugi::xml_writer {
        explicit Writer(MoAtomicFile& to) : file(to) {}
        void write(const void* data, size_t size) override { file.write(data, size); }
        MoAtomicFile& file;
    } writer(file);
    // save returns nothing, so commit gives the only result the caller sees.
    document.save(writer, indent, flags, encoding);
    return file.commit();
}
