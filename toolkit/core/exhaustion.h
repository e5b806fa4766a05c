#pragma once

#include <cstdint>

// Much of the kit survives a failed allocation by doing less: a string goes invalid, a property is not made,
// a sample is not read. Whoever needs the whole result keeps a watch, and so learns of each such failure.
namespace zntkit {

// For code that carries on without throwing, and with less than was asked of it.
void NoteExhaustion() noexcept;

// Passes on the result of an allocation that doesn't throw.
template <class T>
T* NoteIfNull(T* block) noexcept {
    if (!block) NoteExhaustion();
    return block;
}

// Sees what its own thread notes from its construction on, and what any thread noted while the system had no
// room to keep it apart.
class ExhaustionWatch {
public:
    ExhaustionWatch() noexcept;

    // Throws std::bad_alloc if anything was noted.
    void Check() const;

private:
    std::uintptr_t noted_before_;
    std::uintptr_t unplaced_before_;
};

}  // namespace zntkit
