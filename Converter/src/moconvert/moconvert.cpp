// moconvert: runs a converter of libMoConverterLib from the command line.
//   moconvert cocos2d|html5|corona ARGS...
// The exit status is the converter's result code.

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const int kUsageError = 64;
const int kLibraryMissing = 69;

using ConverterFunction = int (*)(int, char**);

// The library beside the program (build/bin and build/lib, or an installed
// bin/ and lib/), else wherever the dynamic loader finds it.
void* openLibrary()
{
    const char* fileName = "libMoConverterLib.so";
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        std::string folder(exe);
        folder.erase(folder.rfind('/') + 1);
        for (const std::string& candidate : {folder + "../lib/" + fileName, folder + fileName}) {
            if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
                return handle;
        }
    }
    return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

} // namespace

int main(int argc, char* argv[])
{
    const char* exportName = nullptr;
    if (argc >= 2) {
        if (std::strcmp(argv[1], "cocos2d") == 0)
            exportName = "Converter_MoToCocos2d";
        else if (std::strcmp(argv[1], "html5") == 0)
            exportName = "Converter_MoToHtml5";
        else if (std::strcmp(argv[1], "corona") == 0)
            exportName = "Converter_MoToCorona";
    }
    if (!exportName) {
        std::fprintf(stderr, "usage: moconvert cocos2d|html5|corona [ARGS...]\n"
                             "       moconvert KIND --help   shows the options of a converter\n");
        return kUsageError;
    }
    void* library = openLibrary();
    if (!library) {
        std::fprintf(stderr, "moconvert: cannot load libMoConverterLib.so: %s\n", dlerror());
        return kLibraryMissing;
    }
    auto convert = reinterpret_cast<ConverterFunction>(dlsym(library, exportName));
    if (!convert) {
        std::fprintf(stderr, "moconvert: %s not found: %s\n", exportName, dlerror());
        dlclose(library);
        return kLibraryMissing;
    }
    // The converter sees the kind as its program name and the rest as its arguments.
    const int result = convert(argc - 1, argv + 1);
    std::fflush(stdout);
    dlclose(library);
    return result;
}
