/*
 * Decides class membership by walking static class records from an object's class up to TObject,
 * whose null parent ends the walk.
 */
#include "platform/rtl/Object.h"

#include <cstring>

bool TMetaClass::InheritsFrom(const TMetaClass* other) const {
    if (!other)
        return false;
    for (const TMetaClass* c = this; c; c = c->parent)
        if (c == other || std::strcmp(c->name, other->name) == 0)
            return true;
    return false;
}

TObject::~TObject() = default;

const TMetaClass* TObject::StaticClass() {
    static const TMetaClass cls{"TObject", nullptr};
    return &cls;
}

const TMetaClass* TObject::ClassType() const { return StaticClass(); }

bool IsClass(const TObject* object, const TMetaClass* cls) {
    return object && cls && object->ClassType()->InheritsFrom(cls);
}
