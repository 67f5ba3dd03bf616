#include "app/model/MoTextureReloadNotice.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<MoTextureReloadObserver*>& observers() {
    static std::vector<MoTextureReloadObserver*> list;
    return list;
}

} // namespace

void MoSubscribeTextureReloaded(MoTextureReloadObserver* observer) {
    std::vector<MoTextureReloadObserver*>& list = observers();
    if (observer && std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void MoUnsubscribeTextureReloaded(MoTextureReloadObserver* observer) {
    std::vector<MoTextureReloadObserver*>& list = observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

void MoNotifyTextureReloaded(const MoDocumentOwner* project) {
    if (!project) return;
    // A copy, so that an observer may unsubscribe while it is told.
    const std::vector<MoTextureReloadObserver*> list = observers();
    for (MoTextureReloadObserver* observer : list) observer->onTextureReloaded(project);
}
