/*
 * Keeps one atomic pointer to the services in use, with a headless default standing in for null.
 */
#include "platform/os/MoDisplayServices.h"

#include <atomic>

namespace {
MoDisplayServices gHeadless;
std::atomic<MoDisplayServices*> gCurrent{&gHeadless};
}  // namespace

MoDisplayServices& moDisplayServices() { return *gCurrent.load(); }

MoDisplayServices* setMoDisplayServices(MoDisplayServices* services) {
    MoDisplayServices* previous = gCurrent.exchange(services ? services : &gHeadless);
    // The default is reported as null, which restores it when passed back.
    return previous == &gHeadless ? nullptr : previous;
}
