// Loading a form from its resource: create the controls, set their
// properties, bind the form's fields and handlers, then realign and run
// OnCreate. Alignment waits until everything is loaded, so the design
// positions decide the order of edge-aligned controls.
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/StyleBook.h"

#include <map>
#include <set>

namespace {

// Holds the state of one load: create and apply fill the lists while they walk the parsed tree,
// and load then works through them in a fixed order. Use a fresh one for each load, since nothing
// empties the lists.
class Loader {
public:
    Loader(TCommonCustomForm* form, const UnicodeString& source) : form_(form), source_(source) {}

    void load(const UnicodeString& text) {
        std::vector<TResObject> objects = MoParseResource(text, source_);
        if (objects.size() != 1)
            fail(objects.size() > 1 ? objects[1].line : 1, u"a form resource holds exactly one form");
        const TResObject& root = objects.front();
        if (!root.name.IsEmpty())
            form_->SetName(root.name);
        form_->SetLoading(true);
        apply(form_, root);
        for (const TResObject& child : root.children) create(child, form_);
        // Binding waits until the whole tree exists. BindFieldObject returns true for a name
        // without a binder, so only a binder that refuses the object stops the load.
        for (TFmxObject* o : created_)
            if (!o->Name().IsEmpty() && !form_->BindFieldObject(o->Name(), o))
                fail(lines_[o], u"the form's field " + o->Name() + u" is not a " + o->ClassName());
        // These run once every component exists, so they can reach one that stands later in the
        // text. They must not defer more work: growing the vector would break this loop.
        for (auto& f : deferred_) f();
        // Must come before the Realign below, which returns at once while the form is loading.
        form_->SetLoading(false);
        for (TFmxObject* o : created_) o->Loaded();
        form_->Loaded();
        // The controls held in their update realign as each ends it, the
        // anchors still held: a layout without a size of its own has its
        // default size until then, and takes the one it will have.
        form_->SetAnchorsHeld(true);
        form_->Realign();
        // Ends the BeginUpdate that create made on each control, parents before their children, as
        // created_ is filled in that order.
        for (TFmxObject* o : created_)
            if (auto* c = o->AsControl())
                c->EndUpdate();
        form_->SetAnchorsHeld(false);
    }

private:
    [[noreturn]] void fail(int line, const UnicodeString& what) {
        throw EParserError(source_ + u"(" + IntToStr(line) + u"): " + what);
    }

    void create(const TResObject& node, TFmxObject* parent) {
        TFmxObject* object = MoCreateObject(node.className, form_);
        if (!object)
            fail(node.line, u"unknown class " + node.className);
        if (!node.name.IsEmpty()) {
            // Names are compared in lower case: Button1 and button1 clash.
            if (!names_.insert(LowerCase(node.name)).second)
                fail(node.line, u"a component named " + node.name + u" exists already");
            object->SetName(node.name);
        }
        // Kept for the binding check in load, which no longer has the node at hand.
        lines_[object] = node.line;
        object->SetLoading(true);
        if (auto* c = object->AsControl())
            c->BeginUpdate();
        created_.push_back(object);
        parent->AddObject(object);
        apply(object, node);
        if (auto* c = object->AsControl())
            for (const TResProperty& p : node.properties)
                if (p.path == u"Size" || p.path == u"Width" || p.path == u"Height")
                    c->SetSizeDesigned(true);
        for (const TResObject& child : node.children) create(child, object);
    }

    void apply(TFmxObject* object, const TResObject& node) {
        // The context ends with this call, while deferred functions run later from load: they need
        // their own copies of what they use from it.
        TMoPropertyContext ctx{form_, source_, node.line, [this](std::function<void()> f) { deferred_.push_back(std::move(f)); }};
        for (const TResProperty& p : node.properties) {
            ctx.line = p.line;
            const TMoPropertySetter* setter = MoFindProperty(object->ClassType(), p.path);
            if (!setter)
                fail(p.line, u"unknown property " + p.path + u" of " + object->ClassName());
            (*setter)(object, p.value, ctx);
        }
    }

    TCommonCustomForm* form_;
    UnicodeString source_;
    std::vector<TFmxObject*> created_;
    std::map<TFmxObject*, int> lines_;
    std::set<UnicodeString> names_;
    std::vector<std::function<void()>> deferred_;
};

}  // namespace

void TCommonCustomForm::LoadResource(const UnicodeString& resourceName) {
    UnicodeString text;
    try {
        text = MoReadUiResourceText(u"forms/" + resourceName + u".form");
    } catch (const EFOpenError&) {
        // Other exceptions pass through unchanged.
        throw EResNotFound(u"Resource " + resourceName + u" not found");
    }
    LoadResourceText(text, resourceName);
}

void TCommonCustomForm::LoadResourceText(const UnicodeString& text, const UnicodeString& sourceName) {
    MoRegisterStandardClasses();
    Loader loader(this, sourceName);
    try {
        loader.load(text);
    } catch (...) {
        // Left set, the flag would keep Realign from ever laying out the form again.
        SetLoading(false);
        throw;
    }
    // Outside the try: the form is fully loaded when OnCreate runs.
    DoCreate();
}
