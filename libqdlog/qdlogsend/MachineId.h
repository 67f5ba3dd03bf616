#pragma once
// The machine id of the log lines and archive names: the SHA-1 digest of
// the hardware address of the machine's main network interface.

#include <string>

namespace qdlogsend {

// Where the interfaces are read; tests point it at a folder of their own.
struct MacSource {
    std::string netFolder = "/sys/class/net";  // <name>/address, <name>/type
    std::string routeFile = "/proc/net/route";
};

// The 6-byte address of the interface of the default route, else of the
// first interface by name that is not a loopback one; interfaces without a
// 6-byte address other than zero do not count. False when none has one.
bool GetMacAddress(const MacSource& source, unsigned char address[6]);

// SHA-1 of the bytes as 40 lower-case hexadecimal digits; empty on failure.
std::string GetSHA1String(const void* bytes, std::size_t length);

}  // namespace qdlogsend
