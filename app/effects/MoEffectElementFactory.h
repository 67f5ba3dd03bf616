#pragma once
// Element factories: one prototype per element name, listed in registration
// order. The emitter factory holds all seventeen kinds; the particle factory
// none.

#include "platform/rtl/UnicodeString.h"

#include <map>
#include <vector>

class MoEffectElementBase;

class MoEffectElementFactory {
public:
    MoEffectElementFactory() = default;
    MoEffectElementFactory(const MoEffectElementFactory&) = delete;
    MoEffectElementFactory& operator=(const MoEffectElementFactory&) = delete;

    virtual void registerElements() {}
    virtual ~MoEffectElementFactory();
    // Takes the prototype; a name already registered keeps its first one.
    virtual void registerElement(MoEffectElementBase* prototype);

    void Enumrate(std::vector<UnicodeString>& out) const;
    // A new element owned by the caller; null for an unknown name.
    MoEffectElementBase* new_(const UnicodeString& elementName) const;

private:
    std::map<UnicodeString, MoEffectElementBase*> prototypes_;
    std::vector<UnicodeString> names_;
};

class MoEffectEmitterElementFactory : public MoEffectElementFactory {
public:
    void registerElements() override;
    static MoEffectEmitterElementFactory* myInst;
};

class MoEffectParticleElementFactory : public MoEffectElementFactory {
public:
    static MoEffectParticleElementFactory* myInst;
};

// Create the two factory singletons (once) and destroy them again.
void createEffectElementRegistry();
void destroyEffectElementRegistry();
