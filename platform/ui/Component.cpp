#include "platform/ui/Component.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"

#include <QTimer>

#include <algorithm>
#include <set>

namespace {
// Objects whose Release has not yet run; an object destroyed before that
// leaves the set, so the deferred delete never touches it.
// Never destroyed: objects held by other statics (the theme's style book)
// are destroyed at exit after this function's statics would be.
std::set<TFmxObject*>& pendingReleases() {
    static auto* set = new std::set<TFmxObject*>;
    return *set;
}
}  // namespace

MO_DEFINE_CLASS(TComponent, TObject)
MO_DEFINE_CLASS(TFmxObject, TComponent)

TComponent::TComponent(TComponent* owner) {
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent() {
    life_.reset();
    destroying_ = true;
    // Owned components go first, newest first; each lets go of us as it dies.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        c->owner_ = nullptr;
        c->Free();
    }
    if (owner_)
        owner_->RemoveComponent(this);
}

std::weak_ptr<const void> TComponent::LifeToken() const {
    if (!life_)
        life_ = std::make_shared<char>(0);
    return life_;
}

void TComponent::Free() {
    if (!destroying_) {
        destroying_ = true;
        BeforeDestruction();
        destroying_ = false;
    }
    delete this;
}

TComponent* TComponent::FindComponent(const UnicodeString& name) const {
    if (name.IsEmpty())
        return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, name))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component || component->owner_ == this)
        return;
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    component->owner_ = this;
    components_.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it != components_.end()) {
        components_.erase(it);
        component->owner_ = nullptr;
    }
}

TFmxObject::TFmxObject(TComponent* owner) : TComponent(owner) {}

TFmxObject::~TFmxObject() {
    pendingReleases().erase(this);
    BeginDestroy();
    DeleteChildren();
    if (parent_)
        parent_->detachChild(this);
}

void TFmxObject::DeleteChildren() {
    // Each child goes while still attached (its form lets go of it), and
    // detaches itself as it is destroyed.
    while (!children_.empty()) {
        TFmxObject* child = children_.back();
        child->Free();
    }
}

void TFmxObject::detachChild(TFmxObject* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    children_.erase(it);
    child->parent_ = nullptr;
    if (!IsDestroying())
        DoRemoveObject(child);
    if (!child->IsDestroying())
        child->ParentChanged();
    if (!IsDestroying())
        ChildrenChanged();
}

void TFmxObject::SetParent(TFmxObject* parent) {
    if (parent == parent_)
        return;
    if (parent)
        parent->AddObject(this);
    else if (parent_)
        parent_->RemoveObject(this);
}

void TFmxObject::AddObject(TFmxObject* child) {
    // Containers may hand children on more than once (a combo box to its
    // list, the list to its content): the child goes last in the final one.
    TFmxObject* container = this;
    for (TFmxObject* next = container->ChildContainer(); next != container; next = container->ChildContainer())
        container = next;
    container->InsertChildDirect(container->ChildrenCount(), child);
}

void TFmxObject::InsertObject(int index, TFmxObject* child) { InsertChildDirect(index, child); }

void TFmxObject::InsertChildDirect(int index, TFmxObject* child) {
    if (!child || child == this)
        return;
    TFmxObject* target = ChildContainer();
    if (target != this) {
        target->InsertChildDirect(index, child);
        return;
    }
    if (child->parent_ == this) {
        child->SetIndex(index);
        return;
    }
    if (child->parent_)
        child->parent_->detachChild(child);
    index = std::clamp(index, 0, int(children_.size()));
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    DoAddObject(child);
    child->ParentChanged();
    ChildrenChanged();
}

void TFmxObject::RemoveObject(TFmxObject* child) {
    if (!child)
        return;
    if (child->parent_ == this)
        detachChild(child);
    else if (child->parent_ && ChildContainer() == child->parent_)
        child->parent_->detachChild(child);
}

void TFmxObject::Exchange(TFmxObject* a, TFmxObject* b) {
    auto ia = std::find(children_.begin(), children_.end(), a);
    auto ib = std::find(children_.begin(), children_.end(), b);
    if (ia == children_.end() || ib == children_.end())
        return;
    std::iter_swap(ia, ib);
    ChildrenChanged();
}

int TFmxObject::Index() const {
    if (!parent_)
        return -1;
    const auto& list = parent_->children_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TFmxObject::SetIndex(int index) {
    if (!parent_)
        return;
    auto& list = parent_->children_;
    int current = Index();
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (index == current)
        return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, this);
    parent_->ChildrenChanged();
}

TFmxObject* TFmxObject::FindChild(const UnicodeString& name) const {
    for (TFmxObject* c : children_) {
        if (SameText(c->Name(), name))
            return c;
        if (TFmxObject* found = c->FindChild(name))
            return found;
    }
    return nullptr;
}

TCommonCustomForm* TFmxObject::Root() const {
    const TFmxObject* o = this;
    while (o->parent_) o = o->parent_;
    return const_cast<TFmxObject*>(o)->AsForm();
}

void TFmxObject::Release() {
    if (auto* form = dynamic_cast<TCommonCustomForm*>(this))
        form->SetFormStateFlag(fsReleased, true);
    // Deleted from the event loop, after the handler that asked for it.
    if (!pendingReleases().insert(this).second)
        return;
    QTimer::singleShot(0, [this] {
        if (pendingReleases().count(this))
            Free();
    });
}
