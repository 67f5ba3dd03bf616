/*
 * Gives effect nodes their saved form and runs the elements that shape emitters and particles.
 * Emitter and particle nodes create a behaviour on construction and fill it with an element for
 * each name the factory lists; the root has none. Loading then fills those existing elements by
 * name instead of creating new ones, and only enabled elements are saved or run. The cell is kept
 * both as two names and as a pointer, and setup must run after the names change for the pointer to
 * follow.
 */
#include "app/effects/MoEffectNode.h"

#include "app/effects/MoEffectElementBase.h"
#include "app/effects/MoEffectElementFactory.h"
#include "app/effects/MoEffectRenderAtoms.h"
#include "app/foundation/MoAssert.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoDocumentOwner.h"

MoEffectBehavior::~MoEffectBehavior() {
    for (MoEffectElementBase* element : elements) delete element;
}

// The order in which the factory lists its names becomes the order the elements run in. A second
// call would append another set, and findElement would go on returning elements of the first.
// Without a factory no elements are added.
void MoEffectBehavior::createElements(const MoEffectElementFactory* factory) {
    if (!factory) {
        assertFailed(u"must exist->%s", {u"effect element registry", UnicodeString()});
        return;
    }
    std::vector<UnicodeString> names;
    factory->Enumrate(names);
    for (const UnicodeString& elementName : names) {
        MoEffectElementBase* element = factory->new_(elementName);
        if (!element) continue;
        element->enabled = false;
        elements.push_back(element);
    }
    if (MoEffectElementBase* basic = getBasicElement()) basic->enabled = true;
    setup();
}

MoEffectElementBase* MoEffectBehavior::findElement(const UnicodeString& elementName) const {
    for (MoEffectElementBase* element : elements)
        if (element->name == elementName) return element;
    return nullptr;
}

MoEffectElementBase* MoEffectBehavior::getBasicElement() {
    if (!basicElement) basicElement = findElement(u"Basic");
    return basicElement;
}

void MoEffectBehavior::setup() {
    // Cleared first, so a name that no longer resolves leaves null and not the cell of an earlier
    // lookup.
    cell = nullptr;
    MoDocumentOwner* project = MoCurrentProject();
    if (CellMapName.IsEmpty() || !project) return;
    if (MoCellMap* cellMap = project->findCellMap(CellMapName)) cell = cellMap->findCellByName(CellName);
}

void MoEffectBehavior::initializeTarget(MoEffectEmitter* emitter) {
    for (MoEffectElementBase* element : elements)
        if (element->enabled) element->initializeEmitter(emitter);
}

// Looking the cell up again here lets changes to the project since construction or loading take
// effect. With a null emitter that lookup is all that happens.
void MoEffectBehavior::initalize(MoEffectRenderEmitter* emitter) {
    setup();
    if (!emitter) return;
    for (MoEffectElementBase* element : elements)
        if (element->enabled) element->initializeEmitter(emitter);
    emitter->cell = cell;
}

void MoEffectBehavior::stepEmitter(MoEffectRenderEmitter* emitter) {
    for (MoEffectElementBase* element : elements)
        if (element->enabled) element->stepEmitter(emitter);
}

void MoEffectBehavior::initializeTarget(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) {
    for (MoEffectElementBase* element : elements)
        if (element->enabled) element->InitializeParticle(emitter, particle);
}

void MoEffectBehavior::updateParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) {
    for (MoEffectElementBase* element : elements)
        if (element->enabled) element->stepParticle(particle);
}

void MoEffectBehavior::debugDrawElements(MoEffectRenderEmitter* emitter) {
    for (MoEffectElementBase* element : elements)
        if (element->enabled) element->debugDrawEmitter(emitter);
}

bool MoEffectBehavior::save(MoXmlOutputArchive& archive, unsigned int version) const {
    UnicodeString cellName = CellName;
    UnicodeString cellMapName = CellMapName;
    // A resolved cell supplies its own current names, so renaming it is not lost; otherwise the
    // stored names are written back and an unresolved reference survives the save.
    if (cell && cell->cellMap) {
        cellName = cell->name;
        cellMapName = cell->cellMap->path;
    }
    UnicodeString blend = blendType == MoRenderBlendType::add ? u"Add" : u"Mix";
    archive & makeXmlNameValue(u"CellName", cellName);
    archive & makeXmlNameValue(u"CellMapName", cellMapName);
    archive & makeXmlNameValue(u"BlendType", blend);
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(u"list");
    for (const MoEffectElementBase* element : elements) {
        if (!element->enabled) continue;
        MoXmlRef<MoXmlNodeIntf> entry = archive.enterElement(u"value");
        element->save(archive, version);
        archive.popNode(entry);
    }
    archive.popNode(previous);
    return true;
}

void MoEffectBehavior::loadCellNames(MoXmlInputArchive& archive, bool olderPlace) {
    UnicodeString cellName;
    const bool present = olderPlace ? archive.loadIfPresent(makeXmlNameValue(u"CellName", cellName))
                                    : archive & makeXmlNameValue(u"CellName", cellName);
    // Without CellName the map name and blend type are not read either, and all three fields keep
    // their values.
    if (!present) return;
    UnicodeString cellMapName;
    UnicodeString blend;
    archive & makeXmlNameValue(u"CellMapName", cellMapName);
    archive & makeXmlNameValue(u"BlendType", blend);
    CellName = cellName;
    CellMapName = cellMapName;
    // Anything but "Add" becomes mix, an empty or unknown word included.
    blendType = blend == u"Add" ? MoRenderBlendType::add : MoRenderBlendType::mix;
}

bool MoEffectBehavior::load(MoXmlInputArchive& archive, unsigned int version) {
    loadCellNames(archive, false);
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(u"list");
    // A behaviour without a list is accepted, and its elements stay as they were.
    if (!previous) return true;
    // Older files keep the cell names inside the list; no file written now
    // has them there.
    loadCellNames(archive, true);
    const std::int32_t n = archive.childCount();
    for (std::int32_t i = 0; i < n; ++i) {
        const UnicodeString childName = archive.childName(i);
        if (childName.IsEmpty() || childName.str().starts_with(u"#")) continue;
        // Two forms reach the same element: a "value" child with a name attribute of "Basic", or a
        // child itself called "Basic".
        UnicodeString elementName =
            childName == u"value" ? VarToStr(archive.childAttribute(i, u"name")) : childName;
        MoEffectElementBase* element = findElement(elementName);
        // A name the factory did not supply is skipped, so files with unknown elements still load.
        if (!element) continue;
        MoXmlRef<MoXmlNodeIntf> entry = archive.enterElement(i);
        if (!entry) continue;
        element->load(archive, version);
        archive.popNode(entry);
    }
    archive.popNode(previous);
    return true;
}

bool MoEffectNode::save(MoXmlOutputArchive& archive, unsigned int version) {
    // Runs before anything is written, or the file would get the type and root name left from
    // before.
    prepareSave();
    MoProjectItem::save(archive, version);
    archive & makeXmlNameValue(u"type", type);
    archive & makeXmlNameValue(u"arrayIndex", arrayIndex);
    archive & makeXmlNameValue(u"parentIndex", parentIndex);
    archive & makeXmlNameValue(u"visible", visible);
    if (MoEffectBehavior* behavior = getBehavior()) archive & makeXmlNameValue(u"behavior", *behavior);
    return true;
}

// The document reads nodes through its node list; a single node reads its
// fields the same way.
bool MoEffectNode::load(MoXmlInputArchive& archive, unsigned int version) {
    // The node's class is already fixed here: the type word is stored but neither changes the
    // class nor decides whether a behaviour is read.
    archive & makeXmlNameValue(u"name", name);
    archive & makeXmlNameValue(u"type", type);
    archive & makeXmlNameValue(u"arrayIndex", arrayIndex);
    archive & makeXmlNameValue(u"parentIndex", parentIndex);
    // A node switched off in the editor's tree stays off; files without the
    // flag show every node.
    if (!archive.loadIfPresent(makeXmlNameValue(u"visible", visible))) visible = true;
    if (MoEffectBehavior* behavior = getBehavior()) archive & makeXmlNameValue(u"behavior", *behavior);
    return true;
}

MoEffectRootPart::MoEffectRootPart() {
    root = this;
}

void MoEffectRootPart::prepareSave() {
    name = u"Root";
    type = u"Root";
}

// The behaviour exists from construction on, so getBehavior is never null here. myInst must be set
// beforehand, or the elements are missing.
MoEffectEmitterPart::MoEffectEmitterPart() : behavior_(new MoEffectBehavior) {
    behavior_->createElements(MoEffectEmitterElementFactory::myInst);
}

void MoEffectEmitterPart::prepareSave() {
    type = u"Emmiter";
}

MoEffectParticlePart::MoEffectParticlePart() : behavior_(new MoEffectBehavior) {
    behavior_->createElements(MoEffectParticleElementFactory::myInst);
}

void MoEffectParticlePart::prepareSave() {
    type = u"Particle";
}
