#pragma once
// Helpers of the effect tests: the element registry for the test's lifetime
// and a document written to or read from a private folder.

#include "app/effects/MoEffectElementFactory.h"
#include "app/effects/MoEffectFile.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <cstdlib>
#include <memory>
#include <string>

class MoEffectRegistryScope {
public:
    MoEffectRegistryScope() { createEffectElementRegistry(); }
    ~MoEffectRegistryScope() { destroyEffectElementRegistry(); }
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
