// The process-wide tables of the library, which a loader may use until the moment it is released. A host that
// keeps a loader in a static of its own, made before it opened the library, releases it at the process's end
// after the library's statics have been destroyed, since those were made later; on Windows a module of the
// host may release one as it is detached, after the library was. So each static that a loader may reach is a
// Lasting: destroyed with the library only where nothing of it is in use any more, as when the host unloads
// it with no loader left, and otherwise left whole for the loaders still to be released. A lock too, since
// some C++ libraries, MinGW's among them, destroy even a std::mutex.
#pragma once

#include <memory>
#include <utility>

namespace zntkit {

// While one lives, the library is in use: each loader and each manager holds one.
class LibraryUse {
public:
    // Throws std::bad_alloc once the library has ended, since its tables are gone.
    LibraryUse();
    LibraryUse(const LibraryUse&) = delete;
    LibraryUse& operator=(const LibraryUse&) = delete;
    ~LibraryUse();
};

// Ends the library where no LibraryUse lives, so that none can be made any more, and answers whether it has
// ended. For the destructors of its statics, which run as it is unloaded or as the process ends.
bool EndLibraryIfUnused() noexcept;

// Holds a T that is made as the static is, and destroyed with it only once the library has ended.
template <class T>
class Lasting {
public:
    template <class... Arguments>
    constexpr explicit Lasting(Arguments&&... arguments) : held_{std::forward<Arguments>(arguments)...} {}
    Lasting(const Lasting&) = delete;
    Lasting& operator=(const Lasting&) = delete;
    ~Lasting() {
        if (EndLibraryIfUnused()) std::destroy_at(&held_.value);
    }

    T& operator*() noexcept { return held_.value; }
    const T& operator*() const noexcept { return held_.value; }
    T* operator->() noexcept { return &held_.value; }
    const T* operator->() const noexcept { return &held_.value; }

private:
    union Held {
        template <class... Arguments>
        constexpr explicit Held(Arguments&&... arguments) : value(std::forward<Arguments>(arguments)...) {}
        ~Held() {}
        T value;
    } held_;
};

}  // namespace zntkit
