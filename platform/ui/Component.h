#pragma once
// Components and the object tree. A component belongs to an owner, which
// destroys it; an FMX object also has a parent and children, and destroying
// it destroys its children. Either side lets go of an object that is
// destroyed first.

#include "platform/rtl/Object.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Events.h"

#include <cstdint>
#include <memory>
#include <vector>

class TCommonCustomForm;
class TControl;

class TComponent : public TObject {
    MO_DECLARE_CLASS(TComponent)
public:
    explicit TComponent(TComponent* owner);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const UnicodeString& Name() const { return name_; }
    virtual void SetName(const UnicodeString& name) { name_ = name; }
    std::intptr_t Tag() const { return tag_; }
    void SetTag(std::intptr_t tag) { tag_ = tag; }

    int ComponentCount() const { return int(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    // The owned component of that name (letter case ignored), or null.
    TComponent* FindComponent(const UnicodeString& name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    bool IsDestroying() const { return destroying_; }
    bool IsLoading() const { return loading_; }
    // A token that expires when the component is destroyed (see TComponentRef).
    std::weak_ptr<const void> LifeToken() const;

    // Called once the form resource has set every property.
    virtual void Loaded() { loading_ = false; }
    // Runs while the object is still whole, before it is destroyed by Free,
    // by its owner or by Release (forms raise OnDestroy here). A plain
    // delete skips it.
    virtual void BeforeDestruction() {}
    // BeforeDestruction, then delete.
    void Free();
    void SetLoading(bool loading) { loading_ = loading; }

protected:
    void BeginDestroy() { destroying_ = true; }

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    UnicodeString name_;
    std::intptr_t tag_ = 0;
    bool destroying_ = false;
    bool loading_ = false;
    mutable std::shared_ptr<const void> life_;
};

// A reference to a component that does not keep it alive and reads null once
// the component is destroyed; holders of controls they do not own (bound
// command buttons, tooltips) skip the ones that are gone.
template <class T>
class TComponentRef {
public:
    TComponentRef() = default;
    explicit TComponentRef(T* component) : component_(component) {
        if (component)
            life_ = component->LifeToken();
    }
    T* Get() const { return life_.expired() ? nullptr : component_; }
    // The address it was made with, dead or alive (for comparisons only).
    T* Address() const { return component_; }

private:
    T* component_ = nullptr;
    std::weak_ptr<const void> life_;
};

class TFmxObject : public TComponent {
    MO_DECLARE_CLASS(TFmxObject)
public:
    explicit TFmxObject(TComponent* owner);
    ~TFmxObject() override;

    TFmxObject* Parent() const { return parent_; }
    void SetParent(TFmxObject* parent);
    int ChildrenCount() const { return int(children_.size()); }
    TFmxObject* Children(int index) const { return children_.at(index); }
    const std::vector<TFmxObject*>& ChildList() const { return children_; }
    void AddObject(TFmxObject* child);
    void InsertObject(int index, TFmxObject* child);
    void RemoveObject(TFmxObject* child);
    void RemoveObject(int index) { RemoveObject(Children(index)); }
    void DeleteChildren();
    void Exchange(TFmxObject* a, TFmxObject* b);
    // Position among the parent's children.
    int Index() const;
    void SetIndex(int index);
    // The child (at any depth) whose Name is that name (letter case ignored).
    TFmxObject* FindChild(const UnicodeString& name) const;

    TObject* TagObject() const { return tagObject_; }
    void SetTagObject(TObject* object) { tagObject_ = object; }
    const UnicodeString& TagString() const { return tagString_; }
    void SetTagString(const UnicodeString& text) { tagString_ = text; }
    float TagFloat() const { return tagFloat_; }
    void SetTagFloat(float value) { tagFloat_ = value; }
    const UnicodeString& StyleName() const { return styleName_; }
    void SetStyleName(const UnicodeString& name) { styleName_ = name; }

    // The form at the root of the parent chain, or null.
    TCommonCustomForm* Root() const;
    // This object as a control or as a form, else null: what a cast would
    // give, without its cost on the paths that walk the tree.
    virtual TControl* AsControl() { return nullptr; }
    virtual TCommonCustomForm* AsForm() { return nullptr; }
    // Destroys the object once the current event has been handled.
    void Release();

protected:
    // The parent hands children on to a container of its own (scroll boxes
    // put them into their content); returns the object that takes them.
    virtual TFmxObject* ChildContainer() { return this; }
    virtual void DoAddObject(TFmxObject* child) {}
    virtual void DoRemoveObject(TFmxObject* child) {}
    virtual void ParentChanged() {}
    virtual void ChildrenChanged() {}
    void InsertChildDirect(int index, TFmxObject* child);

private:
    void detachChild(TFmxObject* child);
    TFmxObject* parent_ = nullptr;
    std::vector<TFmxObject*> children_;
    TObject* tagObject_ = nullptr;
    UnicodeString tagString_;
    float tagFloat_ = 0;
    UnicodeString styleName_;
};
