/*
 * Keeps the animations of a pack in a map whose key must equal each animation's own name, so
 * inserting, removing and renaming go through the methods here. Adding or removing an animation
 * also drops the cached setup animations of the pack. Lookups by pack and animation name go
 * through the current project, and a depth-first walk over the models' referenced animations tells
 * whether one pack depends on another.
 */
#include "app/model/MoAnimePack.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAnime.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoDocumentOwner.h"
#include "app/serialization/MoEnumNames.h"
#include "app/serialization/MoUniqueName.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr int kMaxAnimeNameLength = 32;

} // namespace

MoAnimePack::MoAnimePack() : model(new MoModel()) {
    classId = MoClassId::animePack;
    model->ownerPack = this;
    undoBuf = new MoUndoBuffer(this, 0);
}

// The animations go first, with their part animations: the parts then
// leave a pack that has none to take out.
MoAnimePack::~MoAnimePack() {
    // Commands may still hold parts and animations of this pack.
    delete undoBuf;
    // Nulled so that code run while the animations and the model are deleted cannot see a dangling
    // pointer.
    undoBuf = nullptr;
    for (auto& [animeName, animation] : animes_) delete animation;
    animes_.clear();
    delete model;
    model = nullptr;
    cellmapNames_.clear();
    cellMapIndexes_.clear();
    cellMaps_.clear();
}

UnicodeString MoAnimePack::defaultExtension() { return gMoFileExtAnimePack; }

UnicodeString MoAnimePack::defaultFileFilter() {
    return Format(u"Animation files (*.%s)|*.%s", {defaultExtension(), defaultExtension()});
}

void MoAnimePack::onDirtyChanged(bool newModified) {
    // An unchanged state ends here, so the model and the animations are cleared only on the step
    // from modified to unmodified.
    if (newModified == modified) return;
    modified = newModified;
    if (newModified) return;
    if (model) model->setDirty(false);
    for (auto& [animeName, animation] : animes_) animation->setDirty(false);
}

UnicodeString MoAnimePack::relativePath() const {
    const MoDocumentOwner* owner = project ? project : MoCurrentProject();
    if (!owner) return path;
    UnicodeString absolute = path;
    // A relative path counts from the animation base directory, but the result counts from the
    // owner's directory, so it is made absolute in between. With the owner in /p and animations in
    // /p/anim, "hero" becomes /p/anim/hero and then anim/hero.
    if (!MoPath::isAbsolute(absolute))
        absolute = MoPath::makeAbsolute(owner->getBaseDirectory(MoBaseDirType::animation), absolute);
    return MoPath::makeRelative(owner->ownerDirectory(), absolute);
}

// ---- animations ----

MoAnime* MoAnimePack::anime(const UnicodeString& animeName) const {
    const auto it = animes_.find(animeName);
    return it == animes_.end() ? nullptr : it->second;
}

// Needed whenever the set of animations changes: a cached pointer could name an animation that is
// gone.
void MoAnimePack::clearSetupAnimeCaches() {
    for (auto& [animeName, animation] : animes_) animation->setupAnimeCache = nullptr;
}

void MoAnimePack::addAnime(MoAnime* animation) {
    if (!animation || animes_.count(animation->name)) return;
    if (!model) assertFailed(u"model_");
    animes_[animation->name] = animation;
    animation->animePack = this;
    animation->model = model;
    clearSetupAnimeCaches();
}

UnicodeString MoAnimePack::getUniqueAnimeName(const UnicodeString& baseName, bool forceSuffix) const {
    return makeUniqueName(animes_, baseName, forceSuffix, kMaxAnimeNameLength, true);
}

MoAnime* MoAnimePack::createAnime(const UnicodeString& animeName, bool add, bool setup) {
    auto* animation = new MoAnime();
    if (setup) {
        animation->settings.frameCount = 1;
        animation->settings.startFrame = 0;
        animation->settings.endFrame = 0;
        animation->isSetup = true;
    }
    const bool unnamed = animeName.IsEmpty();
    // Made unique before addAnime, which would silently refuse a taken name and leave the new
    // animation outside the map.
    animation->name = getUniqueAnimeName(unnamed ? UnicodeString(u"anime") : animeName, unnamed);
    if (add) {
        addAnime(animation);
    } else {
        // The links are set even without adding, but the pack's destructor does not reach an
        // animation that is not in animes_.
        animation->animePack = this;
        animation->model = model;
    }
    MoPartAnime* root = animation->getOrCreatePartAnime(model->rootPart, -1);
    root->addKeyframe(MoAttributeKind::HIDE, 0, nullptr);
    return animation;
}

MoAnime* MoAnimePack::removeAnime(MoAnime* animation, bool deleteIt) {
    const auto it = animation ? animes_.find(animation->name) : animes_.end();
    // The pointer is compared as well as the name, because an animation outside the map can share
    // its name with one inside, and erasing by name alone would take out the wrong one.
    if (it == animes_.end() || it->second != animation) {
        assertFailed(u"must exist->%s", {u"it != animes_.end()", UnicodeString()});
        return nullptr;
    }
    const auto next = animes_.erase(it);
    // Once erased from the map, the animation is out of reach of clearSetupAnimeCaches, so its own
    // cache is dropped here in case it lives on.
    animation->setupAnimeCache = nullptr;
    if (deleteIt) delete animation;
    clearSetupAnimeCaches();
    if (animes_.empty()) return nullptr;
    // With a, b and c in the map, removing b returns a, removing c returns b, and removing a
    // returns b, the new first one.
    if (next == animes_.begin()) return next->second;
    return std::prev(next)->second;
}

bool MoAnimePack::renameAnime(MoAnime* animation, const UnicodeString& newName, UnicodeString* suggestion) {
    // The animation's present name counts as taken too, so renaming it to itself returns false.
    if (animes_.count(newName)) {
        if (suggestion) *suggestion = getUniqueAnimeName(newName, false);
        return false;
    }
    const auto it = animation ? animes_.find(animation->name) : animes_.end();
    if (it == animes_.end() || it->second != animation) {
        assertFailed(u"must exist->%s", {u"it != animes_.end()", UnicodeString()});
        return false;
    }
    // A map key cannot be changed in place, so the entry is taken out under the old name before
    // the name changes.
    animes_.erase(it);
    animation->name = newName;
    animes_[newName] = animation;
    return true;
}

MoAnime* MoAnimePack::getSetupAnimation() const {
    for (const auto& [animeName, animation] : animes_)
        if (animation->isSetup) return animation;
    return nullptr;
}

bool MoAnimePack::fixToAnimeData() {
    bool changed = false;
    // Does not stop at the first change, so that each animation gets its fix.
    for (auto& [animeName, animation] : animes_)
        if (animation->fixToPartAnimeData()) changed = true;
    return changed;
}

// ---- references ----

bool MoAnimePack::isReferencedBy(const MoAnimePack* other) {
    referenceWalkCount_ = 0;
    std::set<const MoAnimePack*> visited;
    return walkReferences(other, visited);
}

bool MoAnimePack::walkReferences(const MoAnimePack* pack, std::set<const MoAnimePack*>& visited) {
    if (!pack) return false;
    if (pack == this) return true;
    // A cycle among other packs never reaches this one: stop where it closes.
    if (!visited.insert(pack).second) return false;
    // Counts the distinct packs whose references were looked at in the last isReferencedBy call.
    ++referenceWalkCount_;
    std::vector<MoAnime*> referenced;
    if (pack->model) pack->model->getReferencedAnimes(referenced);
    for (const MoAnime* animation : referenced) {
        if (!animation) continue;
        if (animation->animePack == this) return true;
        if (walkReferences(animation->animePack, visited)) return true;
    }
    return false;
}

MoAnime* MoFindAnime(const UnicodeString& packName, const UnicodeString& animeName) {
    const MoDocumentOwner* project = MoCurrentProject();
    if (!project) return nullptr;
    std::vector<MoDocumentBase*> resources;
    project->getResources(resources);
    for (MoDocumentBase* resource : resources) {
        const auto* pack = dynamic_cast<const MoAnimePack*>(resource);
        if (!pack || pack->name != packName) continue;
        const auto it = pack->animes_.find(animeName);
        // A pack of the right name without the animation does not end the search; a later resource
        // may have the same name.
        if (it != pack->animes_.end()) return it->second;
    }
    return nullptr;
}
