// Stands behind operator new, the kit's hooks (and so zlib), libxml2 and libtiff in this program, and behind
// the pages that the library maps for itself.
#pragma once

#include <cstdint>
#include <limits>

namespace zntkit::test {

// While one lives, the allocations made within Run are numbered from 0, and those in a range fail.
class FailingAllocator {
public:
    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

    explicit FailingAllocator(std::int64_t first = kNever, std::int64_t last = kNever);

    template <class Call>
    auto Run(Call call) {
        const Activation activation{this};
        return call();
    }

    // Counts one allocation.
    bool Refuses() { return ++count_ > first_ && count_ - 1 <= last_; }

    std::int64_t GetCount() const { return count_; }
    bool HasFailed() const { return count_ > first_; }
    void Recover() { last_ = -1; }

private:
    struct Activation {
        explicit Activation(FailingAllocator* allocator);
        ~Activation();
    };

    std::int64_t first_;
    std::int64_t last_;
    std::int64_t count_ = 0;
};

}  // namespace zntkit::test
