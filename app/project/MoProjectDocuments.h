#pragma once
// Reading one resource document of a project (shared by opening a project
// and loading single resource files).

#include "app/model/MoSerializable.h"

// Kinds with a factory of their own use it; any other kind is read through
// the document base and flagged missing when that fails. Never null.
template <typename Document>
Document* MoCreateProjectDocument(const UnicodeString& absolutePath) {
    if constexpr (requires { Document::createFromFile(absolutePath, MoSerializable(false)); }) {
        return Document::createFromFile(absolutePath, MoSerializable(false));
    } else {
        auto* document = new Document;
        document->path = absolutePath;
        if (!document->loadFromFile(absolutePath, MoSerializable(false)) && !document->fileMissing) {
            document->fileMissing = true;
            document->modified = false;
        }
        return document;
    }
}
