#pragma once

#include <cstddef>

#include "toolkit/core/string.h"

namespace zntkit {

// The process-wide store of interned names, safe to use from any thread. The first manager creates it and
// the last one destroys it, after which no handle may be used.
class KNamePool {
public:
    KNamePool() = delete;

    // Does nothing when the pool exists.
    static void Create();
    static void Destroy() noexcept;
    static int GetCount();
};

// An interned name: equal texts have equal handles. Reading one takes no lock.
class KNameHandle {
public:
    constexpr KNameHandle() = default;
    // Interns the text, a null one as "". The handle is null while there is no pool.
    explicit KNameHandle(TextView text);
    // As the constructor, but a null text gives the null handle.
    static KNameHandle FromNonNullText(TextView text);
    // Interns nothing: null for a name that the pool doesn't hold.
    static KNameHandle Find(TextView text);

    bool IsNull() const { return !text_; }
    // "" for the null handle.
    const KString& GetText() const { return *KStringGetStaticEmptyIfNull(text_); }
    bool operator==(const KNameHandle&) const = default;

private:
    friend struct std::hash<KNameHandle>;

    const KString* text_ = nullptr;
};

}  // namespace zntkit

template <>
struct std::hash<zntkit::KNameHandle> {
    std::size_t operator()(zntkit::KNameHandle name) const noexcept {
        return std::hash<const void*>()(name.text_);
    }
};
