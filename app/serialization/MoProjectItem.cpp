/*
 * Implements the naming, tagging, storing and dirty marking shared by project items, and builds
 * the undo commands for tags and the modified mark. The factory functions only work out the states
 * before and after; the item changes when a command is performed or reverted. pushUndo passes such
 * a command to the item's own undo buffer, if it has one.
 */
#include "app/serialization/MoProjectItem.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoTick.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"

#include <utility>

std::uint32_t MoProjectItem::lastModifiedTime = 0;

namespace {

// self points at the object that contains it, so a real delete here would destroy the item a
// second time.
void noDelete(MoProjectItem*) {}

} // namespace

MoProjectItem::MoProjectItem() : self(this, noDelete) { classId = MoClassId::object; }

// self is made anew: copying it from other would make weak pointers to the copy lead to the
// source.
MoProjectItem::MoProjectItem(const MoProjectItem& other)
    : MoDataObject(), name(other.name), tags(other.tags), self(this, noDelete) {
    classId = MoClassId::object;
}

MoProjectItem::~MoProjectItem() {
    // Weak pointers taken from self can still be locked while the undo buffer is destroyed; they
    // expire at the reset, unless someone holds a shared copy.
    delete undoBuf;
    self.reset();
}

// The base accepts any text, even empty, and leaves the error text alone. It neither marks the
// item modified nor records an undo step.
bool MoProjectItem::setName(const UnicodeString& newName, UnicodeString*) {
    name = newName;
    return true;
}

MoProjectItem::operator const char16_t*() const {
    // ToString returns a temporary, so its text is kept in a member. The next conversion of the
    // same item replaces it.
    charsBuffer_ = ToString();
    return charsBuffer_.c_str();
}

namespace {

const UnicodeString kName(u"name");
const UnicodeString kTags(u"tags");

} // namespace

bool MoProjectItem::save(MoXmlOutputArchive& archive, unsigned int) const {
    MoProjectItem& item = const_cast<MoProjectItem&>(*this);
    archive & makeXmlNameValue(kName, item.name, false);
    if (!tags.empty()) archive & makeXmlNameValue(kTags, item.tags, false);
    return true;
}

bool MoProjectItem::load(MoXmlInputArchive& archive, unsigned int) {
    return loadFound(archive, archive.findChild(kName), archive.findChild(kTags));
}

bool MoProjectItem::loadFound(MoXmlInputArchive& archive, MoXmlFoundChild nameElement,
                              MoXmlFoundChild tagsElement) {
    // Read before logging is switched off, so the silence below covers only the tags.
    archive.loadFound(nameElement, kName, name);
    // Items without tags have no element: no warning for that.
    MoScopedValue<bool> quiet(&archive.logMissingValues, false);
    archive.loadFoundContainer(tagsElement, tags);
    return true;
}

void MoProjectItem::setDirty(bool newModified) {
    onDirtyChanged(newModified);
    modified = newModified;
    // Stamped on every call, also when the flag is cleared or keeps its value.
    lastModifiedTime = MoGetTickCount();
}

// Without a buffer the command is destroyed unperformed, even with performNow, so the change it
// stands for does not happen.
bool MoProjectItem::pushUndo(std::unique_ptr<MoUndoCommand> command, bool performNow) {
    if (!undoBuf) {
        assertFailed(u"must exist->%s", {u"undoBuf_", UnicodeString()});
        return false;
    }
    return undoBuf->push(std::move(command), performNow);
}

// ---- undo commands ----

namespace {

// The mark taken when the step was built would hide a save made since: the
// item's buffer tells from its saved state whether the item differs.
class SetDirtyUndo : public MoUndoCommand {
public:
    // Both marks are taken at construction, so build this before the item changes. start_ serves
    // items with a buffer, wasModified_ those without.
    explicit SetDirtyUndo(MoProjectItem* item)
        : item_(item), wasModified_(item->modified),
          start_(item->undoBuffer() ? item->undoBuffer()->outsideStepStart() : 0) {}
    void onPerform() override {
        MoUndoBuffer* buffer = item_->undoBuffer();
        if (!buffer) {
            item_->setDirty(true);
            return;
        }
        // The state the step leaves is named by the step.
        buffer->moveOutsideState(serial);
    }
    void onRevert() override {
        if (MoUndoBuffer* buffer = item_->undoBuffer()) buffer->moveOutsideState(start_);
        else item_->setDirty(wasModified_);
    }

private:
    MoProjectItem* item_;
    bool wasModified_;
    std::uint64_t start_;
};

// Keeps whole sets rather than differences: adding a tag the item already had and reverting must
// not remove it. The item is a plain pointer and has to outlive the command.
class ChangeTagsUndo : public MoUndoCommand {
public:
    ChangeTagsUndo(MoProjectItem* item, MoProjectItem::OnUpdate onUpdate, MoTagSet before, MoTagSet after)
        : item_(item), onUpdate_(onUpdate), before_(std::move(before)), after_(std::move(after)) {}
    void onPerform() override { item_->tags = after_; }
    void onRevert() override { item_->tags = before_; }
    void onUpdate() override {
        if (onUpdate_) onUpdate_(item_);
    }

private:
    MoProjectItem* item_;
    MoProjectItem::OnUpdate onUpdate_;
    MoTagSet before_;
    MoTagSet after_;
};

} // namespace

MoUndoCommand* MoProjectItem::createSetDirtyUndo(MoProjectItem* item) { return new SetDirtyUndo(item); }

MoUndoCommand* MoProjectItem::createChangeTagsUndo(MoProjectItem* item, OnUpdate onUpdate, const MoTagSet* added,
                                                   const MoTagSet* removed) {
    // Removal comes first, so a tag in both sets stays: {a, b} with a removed and a, c added gives
    // {a, b, c}.
    MoTagSet after = item->tags;
    if (removed)
        for (const UnicodeString& tag : *removed) after.erase(tag);
    if (added) after.insert(added->begin(), added->end());
    return new ChangeTagsUndo(item, onUpdate, item->tags, std::move(after));
}

MoUndoCommand* MoProjectItem::createChangeTagsUndoEx(MoProjectItem* item, OnUpdate onUpdate, const MoTagSet* added,
                                                     const MoTagSet* removed,
                                                     const std::map<UnicodeString, UnicodeString>* renames) {
    MoTagSet addSet = added ? *added : MoTagSet();
    MoTagSet removeSet = removed ? *removed : MoTagSet();
    bool changed = false;
    if (!addSet.empty()) {
        if (item->tags.empty()) changed = true;
        for (const UnicodeString& tag : addSet)
            if (!item->hasTag(tag)) changed = true;
    }
    // Only tags the item carries are renamed, in a single pass. With tags {a} and renames a to b
    // and b to c, the result is {b}, not {c}.
    for (const UnicodeString& tag : item->tags) {
        if (removeSet.count(tag)) changed = true;
        if (renames) {
            auto it = renames->find(tag);
            if (it != renames->end()) {
                removeSet.insert(tag);
                addSet.insert(it->second);
                changed = true;
            }
        }
    }
    if (!changed) return nullptr;
    return createChangeTagsUndo(item, onUpdate, &addSet, &removeSet);
}

// Callers must expect null, which avoids an undo step without effect.
MoUndoCommand* MoProjectItem::createClearTags(MoProjectItem* item, OnUpdate onUpdate) {
    if (item->tags.empty()) return nullptr;
    return new ChangeTagsUndo(item, onUpdate, item->tags, MoTagSet());
}
