#pragma once
// Helpers of the effect tests: the element registry for the test's lifetime
// and a document written to or read from a private folder.

#include "app/effects/MoEffectElementFactory.h"
#include "app/effects/MoEffectElements.h"
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/effects/MoEffectNodeNamer.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The registry for the scope; one that was there before stays.
class MoEffectRegistryScope {
public:
    MoEffectRegistryScope() : created_(!MoEffectEmitterElementFactory::myInst) { createEffectElementRegistry(); }
    ~MoEffectRegistryScope() {
        if (created_) destroyEffectElementRegistry();
    }

private:
    bool created_;
};

inline std::string moEffectTestData(const std::string& name) {
    const char* root = std::getenv("MOTILOOM_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/effects/" + name;
}

// The document's file as written.
inline std::string moSavedEffect(MoEffectFile& document, const MoTestFolder& folder, const std::string& name) {
    document.saveToFile(folder.path(name));
    return moReadFile(folder.file(name));
}

// A new document read from the text; null when the read failed.
inline std::unique_ptr<MoEffectFile> moLoadedEffect(const std::string& content, const MoTestFolder& folder,
                                                    const std::string& name = "in.moee") {
    moWriteFile(folder.file(name), content);
    auto document = std::make_unique<MoEffectFile>();
    if (!document->loadFromFile(folder.path(name))) return nullptr;
    return document;
}

// The element of the node, enabled.
template <typename Element>
Element* moEnable(MoEffectNode* node, const char16_t* elementName) {
    MoEffectElementBase* element = node->getBehavior()->findElement(elementName);
    element->enabled = true;
    return static_cast<Element*>(element);
}

inline ParticleElementBasic* moBasic(MoEffectNode* node) {
    return moEnable<ParticleElementBasic>(node, u"Basic");
}

// The first particle node under the emitter.
inline MoEffectNode* moParticleOf(MoEffectNode* emitter) {
    return static_cast<MoEffectNode*>(emitter->firstChild);
}

// The model's first emitter followed by count - 1 new ones under the root.
inline std::vector<MoEffectNode*> moTopEmitters(MoEffectModel& model, int count) {
    std::vector<MoEffectNode*> emitters{static_cast<MoEffectNode*>(model.getRoot()->firstChild)};
    while (static_cast<int>(emitters.size()) < count)
        emitters.push_back(MoEffectNodeNamer::createEmitterNode(model.getRoot()));
    return emitters;
}
