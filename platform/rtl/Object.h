#pragma once
// Root of the class hierarchy that event handlers see as their sender, with
// class references that work across shared-library boundaries: membership is
// decided by the chain of class names, not by the address of type
// information, so a library holding its own copy of a class still
// recognises objects of the host.

#include "platform/rtl/UnicodeString.h"

struct TMetaClass {
    const char* name;
    const TMetaClass* parent;

    bool InheritsFrom(const TMetaClass* other) const;
    UnicodeString ClassName() const { return UnicodeString(name); }
};

class TObject {
public:
    virtual ~TObject();
    static const TMetaClass* StaticClass();
    virtual const TMetaClass* ClassType() const;
    UnicodeString ClassName() const { return ClassType()->ClassName(); }
    bool InheritsFrom(const TMetaClass* cls) const { return ClassType()->InheritsFrom(cls); }
};

// The class-membership test: false for a null object or class.
bool IsClass(const TObject* object, const TMetaClass* cls);

// Declares the class reference of a class derived from TObject; the class's
// .cpp file defines it with MO_DEFINE_CLASS(Name, Base).
#define MO_DECLARE_CLASS(Name)                      \
public:                                             \
    static const TMetaClass* StaticClass();         \
    const TMetaClass* ClassType() const override;

#define MO_DEFINE_CLASS(Name, Base)                                  \
    const TMetaClass* Name::StaticClass() {                          \
        static const TMetaClass cls{#Name, Base::StaticClass()};     \
        return &cls;                                                 \
    }                                                                \
    const TMetaClass* Name::ClassType() const { return StaticClass(); }
