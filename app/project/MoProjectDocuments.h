#pragma once
// Reading one resource document of a project (shared by opening a project
// and loading single resource files).

#include "app/model/MoCellMap.h"
#include "app/model/MoSerializable.h"

#include <type_traits>

// Kinds with a factory of their own use it, handed the project they are
// read for; any other kind is read through the document base and flagged
// missing when that fails. Never null.
template <typename Document>
Document* MoCreateProjectDocument(const UnicodeString& absolutePath, MoDocumentOwner* owner) {
    if constexpr (std::is_same_v<Document, MoCellMap>) {   // a reader hook comes first
        return MoCellMap::createFromFile(absolutePath, MoSerializable(false), {}, owner);
    } else if constexpr (requires { Document::createFromFile(absolutePath, MoSerializable(false), owner); }) {
        return Document::createFromFile(absolutePath, MoSerializable(false), owner);
    } else {
        auto* document = new Document;
        document->path = absolutePath;
        document->project = owner;
        if (!document->loadFromFile(absolutePath, MoSerializable(false))) {
            if (!document->fileMissing) {
                document->fileMissing = true;
                document->modified = false;
            }
            document->loadFailed = true;
        }
        return document;
    }
}
