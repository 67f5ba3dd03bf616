// qdlogsend: the usage-log sender, started by the qdlog client library.
#include "libqdlog/qdlogsend/AppDelegate.h"

#include <sys/stat.h>

int main(int argc, char** argv) {
    // Everything the sender makes is the user's alone.
    ::umask(077);
    return qdlogsend::RunSender(std::vector<std::string>(argv, argv + argc), moIpcDefaultLink,
                                qdlogsend::systemSendEnvironment());
}
