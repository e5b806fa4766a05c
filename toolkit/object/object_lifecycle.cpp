// How an object is built on its class template, and how it is taken apart.

#include <atomic>
#include <new>
#include <utility>

#include "toolkit/core/exhaustion.h"
#include "toolkit/object/manager.h"
#include "toolkit/object/object.h"
#include "toolkit/object/weak_object.h"

namespace zntkit {
namespace {

// Constant-initialized, so objects built during static initialization can already draw from it.
constinit std::atomic<std::uint64_t> next_unique_id{0};

// A teardown goes on even when an override that it notifies runs out of memory.
template <class Step>
void RunTeardownStep(Step step) noexcept {
    try {
        step();
    } catch (const std::bad_alloc&) {
        NoteExhaustion();
    }
}

}  // namespace

KFbxObject::KFbxObject() : unique_id_(next_unique_id.fetch_add(1, std::memory_order_relaxed)) {}

KFbxObject::~KFbxObject() {
    while (watchers_)
        watchers_->Leave();
}

void ObjectWatch::Watch(KFbxObject* object) noexcept {
    Leave();
    if (!object) return;
    object_ = object;
    next_ = std::exchange(object->watchers_, this);
    if (next_) next_->previous_ = this;
}

void ObjectWatch::Leave() noexcept {
    if (!object_) return;
    (previous_ ? previous_->next_ : object_->watchers_) = next_;
    if (next_) next_->previous_ = previous_;
    object_ = nullptr;
    previous_ = next_ = nullptr;
}

// The first object of a class fills the template: it makes the type page, constructs properties on
// its own page and pushes them up for later objects to start from. An object whose source is of
// its own class or a parent class starts from the source's page instead, and leaves a missing
// template for a later object to make.
void KFbxObject::Construct(const KFbxObject* source) {
    const KFbxClassId class_id = GetClassId();
    KFbxManager::ClassState& state = manager_->GetClassState(class_id);
    ++state.instance_count;
    // FinishTeardown lowers the count only when this is set, so it follows the increment at once,
    // ahead of the steps that can throw.
    counted_as_instance_ = true;

    const bool from_source = source && class_id.Is(source->GetClassId());
    const bool fills_template = !from_source && !state.class_template.IsValid();
    if (fills_template) {
        state.class_template = KFbxPropertyHandle::CreateTypePage(class_id.GetName(), eValueUndefined);
        if (!state.class_template.IsValid()) throw std::bad_alloc();
    }
    RootProperty =
        KFbxPropertyHandle::CreateInstancePage(from_source ? source->RootProperty : state.class_template);
    if (!RootProperty.IsValid()) throw std::bad_alloc();
    RootProperty.SetOwner(this);
    if (from_source) flags_ = source->flags_;

    if (ConstructProperties(fills_template) && fills_template) RootProperty.PushToParent();
}

bool KFbxObject::ConstructProperties(bool /*force*/) {
    return false;
}

KFbxPropertyHandle KFbxObject::GetClassTemplate() const {
    return *GetClassId().GetClassTemplate(*manager_);
}

void KFbxObject::SetClassTemplate(const KFbxPropertyHandle& class_template) {
    *GetClassId().GetClassTemplate(*manager_) = class_template;
}

// Walks the dependents by owner pointers instead of recursion, so depth costs no stack. If A takes
// B and C with it, and B takes D, then A, B and D begin, D and B finish, C begins and finishes,
// and A goes last.
void KFbxObject::Destroy(bool recursive, bool dependents) {
    if (teardown_.started) return;
    BeginTeardown(nullptr, recursive, dependents);
    for (KFbxObject* object = this; object;) {
        const Teardown& teardown = object->teardown_;
        if (KFbxObject* dependent = object->FindNextDependent()) {
            dependent->BeginTeardown(object, teardown.recursive, teardown.dependents);
            object = dependent;
        } else {
            // The owner is read before FinishTeardown deletes the object that holds it.
            std::exchange(object, teardown.owner)->FinishTeardown();
        }
    }
}

// The walk over the sources reads these fields afterwards, so an override that passes on other
// values changes which sources go too.
void KFbxObject::Destruct(bool recursive, bool dependents) {
    teardown_.recursive = recursive;
    teardown_.dependents = dependents;
}

void KFbxObject::BeginTeardown(KFbxObject* owner, bool recursive, bool dependents) noexcept {
    // Marked as started before Destruct runs, so a call of Destroy from inside it returns at once.
    teardown_ = {.owner = owner, .started = true, .recursive = recursive, .dependents = dependents};
    if (manager_) manager_->ForgetObject(this);
    RunTeardownStep([&] { Destruct(recursive, dependents); });
}

// A dependent leaves the list of sources when it goes, so the walk stays where it found one.
KFbxObject* KFbxObject::FindNextDependent() noexcept {
    for (; teardown_.next_source < RootProperty.GetSrcCount(); ++teardown_.next_source) {
        const KFbxPropertyHandle property = RootProperty.GetSrc(nullptr, teardown_.next_source);
        KFbxObject* source = property.IsRoot() ? property.GetOwner() : nullptr;
        // Without the test for a teardown under way, two objects that are sources of each other
        // would begin again without end.
        if (source && !source->IsBeingDestroyed() &&
            KFbxManager::CanDestroySrcObject(this, source, teardown_.recursive)) {
            return source;
        }
    }
    return nullptr;
}

// Each step is guarded by itself, so running out of memory in one does not skip the next.
void KFbxObject::FinishTeardown() noexcept {
    RunTeardownStep([this] { RootProperty.DisconnectAllSrc(); });
    RunTeardownStep([this] { RootProperty.DisconnectAllDst(); });
    RunTeardownStep([this] { RootProperty.DestroyDescendants(); });
    RootProperty.DestroyPage();
    if (counted_as_instance_) {
        KFbxManager::ClassState& state = manager_->GetClassState(GetClassId());
        // The last object takes the template with it; the empty handle left behind makes a later
        // object build a new one.
        if (--state.instance_count == 0) std::exchange(state.class_template, {}).DestroyPage();
    }
    delete this;
}

}  // namespace zntkit
