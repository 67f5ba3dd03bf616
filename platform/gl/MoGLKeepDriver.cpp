// The GL driver stays loaded for the life of the process. The window-system
// libraries close their driver when their last display goes: the on-screen
// one when the application's X connection closes, the off-screen one in the
// teardown they run at exit. Threads that are still alive keep thread-local
// blocks of the driver and its compiler, and blocks it allocated keep its
// frames; whatever reads them after the unload (a leak check at exit, a
// late report) reads unmapped memory.

#include "platform/gl/MoGLBackends.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

void MoGLKeepDriverLoaded() {
    // Named first and pinned after: dlopen takes the loader's lock, which
    // the walk holds.
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* names) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
            return 0;
        },
        &loaded);
    for (const std::string& name : loaded) {
        // An object opened with RTLD_NODELETE is never unloaded, whoever
        // closes it; this handle itself is given back at once.
        if (void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(handle);
    }
}
