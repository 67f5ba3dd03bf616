#pragma once
// Classes and properties that form resources can name. The layer registers
// its own classes; the program registers the classes it adds (derived
// controls, its own widgets) the same way before it loads a form using them.

#include "platform/ui/Forms.h"
#include "platform/ui/ResourceParser.h"

#include <functional>
#include <typeinfo>

struct TMoPropertyContext {
    TCommonCustomForm* form;   // the form being loaded
    UnicodeString source;      // resource name, for messages
    int line;
    // Resolves a component of the form by name once everything is created.
    std::function<void(std::function<void()>)> defer;
};

using TMoFactory = std::function<TFmxObject*(TComponent* owner)>;
using TMoPropertySetter = std::function<void(TFmxObject* object, const TResValue& value, const TMoPropertyContext& ctx)>;

void MoRegisterClass(const TMetaClass* cls, TMoFactory factory);
template <class T>
void MoRegisterClass() {
    MoRegisterClass(T::StaticClass(), [](TComponent* owner) -> TFmxObject* { return new T(owner); });
}
void MoRegisterProperty(const TMetaClass* cls, const UnicodeString& path, TMoPropertySetter setter);

// A new object of a registered class (null for an unknown name).
TFmxObject* MoCreateObject(const UnicodeString& className, TComponent* owner);
// The setter of a property of the class or a base class (null when none).
const TMoPropertySetter* MoFindProperty(const TMetaClass* cls, const UnicodeString& path);

// Value conversions that raise EParserError naming the resource and line.
float MoResFloat(const TResValue& v, const TMoPropertyContext& ctx);
int MoResInt(const TResValue& v, const TMoPropertyContext& ctx);
bool MoResBool(const TResValue& v, const TMoPropertyContext& ctx);
UnicodeString MoResText(const TResValue& v, const TMoPropertyContext& ctx);
TAlphaColor MoResColor(const TResValue& v, const TMoPropertyContext& ctx);
int MoResEnum(const TResValue& v, const TMoPropertyContext& ctx, std::initializer_list<const char16_t*> names);
int MoResSet(const TResValue& v, const TMoPropertyContext& ctx, std::initializer_list<std::pair<const char16_t*, int>> names);
[[noreturn]] void MoResFail(const TMoPropertyContext& ctx, const UnicodeString& what);

// An event property bound to a handler the form registered by name.
template <class T, class Sig>
void MoRegisterEvent(const UnicodeString& path, TEvent<Sig> T::*member) {
    MoRegisterProperty(T::StaticClass(), path, [member, path](TFmxObject* o, const TResValue& v, const TMoPropertyContext& ctx) {
        if (v.kind != TResValue::Kind::Ident)
            MoResFail(ctx, path + u" names a handler");
        const TCommonCustomForm::Handler* h = ctx.form->FindHandler(v.text);
        if (!h)
            MoResFail(ctx, u"the form has no handler " + v.text);
        if (h->type != std::type_index(typeid(Sig)))
            MoResFail(ctx, u"handler " + v.text + u" does not fit " + path);
        static_cast<T*>(o)->*member = std::any_cast<TEvent<Sig>>(h->event);
    });
}

// Makes sure the layer's classes are registered (done before every load).
void MoRegisterStandardClasses();
