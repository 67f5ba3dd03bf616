// The project's image registry.
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoProject.h"

MoCellMapTexture* MoProject::findImage(const UnicodeString& imagePath) const {
    const auto it = images_.find(imagePath);
    return it == images_.end() ? nullptr : it->second;
}

void MoProject::addImage(MoCellMapTexture* image) {
    image->project = this;
    images_[image->path] = image;
}

void MoProject::removeImage(MoCellMapTexture* image) {
    const auto it = images_.find(image->path);
    // Compares the pointer too: when another image has since been registered under the same path,
    // its entry stays.
    if (it != images_.end() && it->second == image) images_.erase(it);
    delete image;
}

void MoProject::deleteImages() {
    for (auto& [imagePath, image] : images_) delete image;
    // Emptied after the deletes, else findImage would hand out pointers to deleted images.
    images_.clear();
}
