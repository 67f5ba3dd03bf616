#include "libqdlog/qdlogsend/MachineId.h"

#include "platform/rtl/MoFileRead.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <sstream>
#include <vector>

namespace qdlogsend {

namespace {

// The file's text; empty when it cannot be read.
std::istringstream textOf(const std::string& path) {
    std::string bytes;
    MoReadWholeFile(path.c_str(), bytes);
    return std::istringstream(bytes);
}

std::string firstLine(const std::string& path) {
    std::istringstream in = textOf(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool isInterfaceName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// "aa:bb:cc:dd:ee:ff" of a usable interface; false for loopback ones and
// for missing, malformed or zero addresses.
bool readAddress(const MacSource& source, const std::string& name, unsigned char address[6]) {
    if (!isInterfaceName(name) || name == "lo") return false;
    std::string folder = source.netFolder + "/" + name;
    if (firstLine(folder + "/type") == "772") return false;  // ARPHRD_LOOPBACK
    std::string text = firstLine(folder + "/address");
    unsigned int bytes[6];
    char end = 0;
    if (text.size() != 17 ||
        std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4],
                    &bytes[5], &end) != 6)
        return false;
    if (std::all_of(bytes, bytes + 6, [](unsigned int b) { return b == 0; })) return false;
    for (int i = 0; i < 6; ++i) address[i] = static_cast<unsigned char>(bytes[i]);
    return true;
}

// The interface of the first default route that is up.
std::string defaultRouteInterface(const std::string& routeFile) {
    std::istringstream in = textOf(routeFile);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway;
        unsigned int flags = 0;
        if (!(fields >> name >> destination >> gateway >> std::hex >> flags)) continue;
        if (destination == "00000000" && (flags & 0x1)) return name;  // RTF_UP
    }
    return {};
}

}  // namespace

bool GetMacAddress(const MacSource& source, unsigned char address[6]) {
    std::string preferred = defaultRouteInterface(source.routeFile);
    if (!preferred.empty() && readAddress(source, preferred, address)) return true;
    std::vector<std::string> names;
    if (DIR* folder = ::opendir(source.netFolder.c_str())) {
        while (dirent* entry = ::readdir(folder)) names.push_back(entry->d_name);
        ::closedir(folder);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (readAddress(source, name, address)) return true;
    return false;
}

std::string GetSHA1String(const void* bytes, std::size_t length) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes, length, digest, &size, EVP_sha1(), nullptr) != 1 || size != 20) return {};
    std::string text;
    char hex[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        text += hex;
    }
    return text;
}

}  // namespace qdlogsend
