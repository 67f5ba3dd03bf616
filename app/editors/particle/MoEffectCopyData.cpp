/*
 * Records an effect node and its whole subtree as a tree of owned records, and compares two such
 * trees. addData() and equal() both walk the nodes recursively in sibling order. Each record
 * carries its own element list, filled by listMake() in the registry's order, and elements are
 * copied and compared by index. That shared order is what lets one index mean the same element
 * class in two records.
 */
#include "app/editors/particle/MoEffectCopyData.h"

#include "app/effects/MoEffectElementBase.h"
#include "app/effects/MoEffectElementFactory.h"
#include "app/effects/MoEffectNode.h"

COPYDATA::COPYDATA() { initData(); }

COPYDATA::~COPYDATA() = default;

// Does nothing while the list is filled or the registry is missing. A record made before the
// registry exists gets its elements on a later initData(), which calls this again.
void COPYDATA::listMake() {
    if (!elements.empty() || !MoEffectEmitterElementFactory::myInst) return;
    std::vector<UnicodeString> names;
    MoEffectEmitterElementFactory::myInst->Enumrate(names);
    for (const UnicodeString& elementName : names) {
        std::unique_ptr<MoEffectElementBase> element(MoEffectEmitterElementFactory::myInst->new_(elementName));
        // Null results are left out, so initData() and equal() can dereference every entry without
        // a check.
        if (!element) continue;
        element->enabled = false;
        elements.push_back(std::move(element));
    }
}

void COPYDATA::initData() {
    isEmitter = false;
    kind = NodeKind::root;
    refCell = nullptr;
    cellName = UnicodeString();
    cellMapName = UnicodeString();
    blendType = 0;
    listMake();
    for (auto& element : elements) element->enabled = false;
    name = UnicodeString();
    visible = true;
    children.clear();
}

void COPYDATA::clearData() {
    children.clear();
    initData();
}

void copyMoEffectElement(MoEffectElementBase* destination, const MoEffectElementBase* source) {
    if (destination && source) *destination = *source;
}

// Resets first, so a record can be reused. A null node leaves it empty with kind root, and a node
// of any other type than the two below also keeps root.
void COPYDATA::addData(MoEffectNode* node) {
    clearData();
    if (!node) return;
    const UnicodeString type = node->GetType();
    name = node->name;
    visible = node->visible;
    if (type == u"Emitter") {
        kind = NodeKind::emitter;
        isEmitter = true;
        if (MoEffectBehavior* behavior = node->getBehavior()) {
            // Pairs by index and stops at the shorter list; elements past the behaviour's last one
            // stay disabled, as initData() left them.
            for (std::size_t i = 0; i < behavior->elements.size() && i < elements.size(); ++i)
                copyMoEffectElement(elements[i].get(), behavior->elements[i]);
            // The cell is held as a plain pointer that the record does not own.
            refCell = behavior->cell;
            cellName = behavior->CellName;
            cellMapName = behavior->CellMapName;
            blendType = static_cast<std::int32_t>(behavior->blendType);
        }
    } else if (type == u"Particle") {
        kind = NodeKind::particle;
    }
    for (auto* child = static_cast<MoEffectNode*>(node->firstChild); child;
         child = static_cast<MoEffectNode*>(child->next)) {
        auto record = std::make_unique<COPYDATA>();
        record->addData(child);
        children.push_back(std::move(record));
    }
}

UnicodeString COPYDATA::particleName() const {
    for (const auto& child : children)
        if (child->kind == NodeKind::particle) return child->name;
    return UnicodeString();
}

bool COPYDATA::equal(const COPYDATA& other, bool withVisibility) const {
    // Equal child counts are required here because the last loop indexes both lists. Order counts:
    // children A, B differ from B, A.
    if (name != other.name || kind != other.kind || children.size() != other.children.size()) return false;
    if (withVisibility && visible != other.visible) return false;
    if (isEmitter != other.isEmitter) return false;
    if (isEmitter) {
        // The size test comes last in this chain and guards the element loop's indexing.
        if (refCell != other.refCell || cellName != other.cellName || cellMapName != other.cellMapName ||
            blendType != other.blendType || elements.size() != other.elements.size())
            return false;
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (*elements[i] != *other.elements[i]) return false;
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        if (!children[i]->equal(*other.children[i], withVisibility)) return false;
    return true;
}

bool COPYDATA::operator==(const COPYDATA& other) const { return equal(other, false); }

bool COPYDATA::sameWithVisibility(const COPYDATA& other) const { return equal(other, true); }
