/*
 * Builds particle elements by name from stored prototypes. registerElement hands a prototype over
 * to a factory, new_ asks the stored one for a fresh element, and Enumrate copies out the
 * registered names. createEffectElementRegistry has to run before either myInst is used, as both
 * are null until then and again after destroyEffectElementRegistry.
 */
#include "app/effects/MoEffectElementFactory.h"

#include "app/effects/MoEffectElements.h"

MoEffectEmitterElementFactory* MoEffectEmitterElementFactory::myInst = nullptr;
MoEffectParticleElementFactory* MoEffectParticleElementFactory::myInst = nullptr;

MoEffectElementFactory::~MoEffectElementFactory() {
    for (auto& [elementName, prototype] : prototypes_) delete prototype;
}

void MoEffectElementFactory::registerElement(MoEffectElementBase* prototype) {
    names_.push_back(prototype->name);
    // emplace refuses a second entry under the same name. Ownership has already passed to the
    // factory, so the refused prototype is deleted here or it would leak.
    if (!prototypes_.emplace(prototype->name, prototype).second) delete prototype;
}

void MoEffectElementFactory::Enumrate(std::vector<UnicodeString>& out) const {
    out = names_;
}

MoEffectElementBase* MoEffectElementFactory::new_(const UnicodeString& elementName) const {
    auto found = prototypes_.find(elementName);
    // The prototype's own new_ default-constructs the element, so settings changed on the
    // prototype do not carry over.
    return found == prototypes_.end() ? nullptr : found->second->new_();
}

void MoEffectEmitterElementFactory::registerElements() {
    registerElement(new ParticleElementBasic);
    registerElement(new ParticleElementRndSeedChange);
    registerElement(new ParticleElementDelay);
    registerElement(new ParticleElementGravity);
    registerElement(new ParticleElementPosition);
    registerElement(new ParticleElementTransSpeed);
    registerElement(new ParticleElementRotation);
    registerElement(new ParticleElementRotationTrans);
    registerElement(new ParticleElementTangentialAcceleration);
    registerElement(new ParticlePointGravity);
    registerElement(new ParticleElementInitColor);
    registerElement(new ParticleElementTransColor);
    registerElement(new ParticleElementSize);
    registerElement(new ParticleElementTransSize);
    registerElement(new ParticleElementAlphaFade);
    registerElement(new ParticleTurnToDirectionEnabled);
    registerElement(new ParticleInfiniteEmitEnabled);
}

void createEffectElementRegistry() {
    if (!MoEffectEmitterElementFactory::myInst) {
        auto* factory = new MoEffectEmitterElementFactory;
        factory->registerElements();
        // Set only after registration, so myInst does not point at a half-filled factory.
        MoEffectEmitterElementFactory::myInst = factory;
    }
    if (!MoEffectParticleElementFactory::myInst) {
        auto* factory = new MoEffectParticleElementFactory;
        factory->registerElements();
        MoEffectParticleElementFactory::myInst = factory;
    }
}

void destroyEffectElementRegistry() {
    delete MoEffectEmitterElementFactory::myInst;
    // Cleared so that a later createEffectElementRegistry builds a new factory instead of keeping
    // a dangling pointer.
    MoEffectEmitterElementFactory::myInst = nullptr;
    delete MoEffectParticleElementFactory::myInst;
    MoEffectParticleElementFactory::myInst = nullptr;
}
