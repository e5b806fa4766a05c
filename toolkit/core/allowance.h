#pragma once

#include <cstdint>

namespace zntkit {

// What a refused charge means for the charges after it.
enum class AfterRefusal {
    kOthersMayPass,  // only that use goes without; a smaller one may still fit
    kAllAreRefused,  // the file has asked for too much, and gets nothing more
};

// What one file may still have of one kind of thing that costs it few or no bytes of its own: copies,
// padding, generated samples, inflated arrays. Each use is charged before it is made, and the answer says
// whether the file may have that much more. The amounts themselves are in `limits.h`.
class Allowance {
public:
    constexpr explicit Allowance(std::int64_t amount, AfterRefusal after = AfterRefusal::kOthersMayPass)
        : left_(amount), after_(after) {}

    // Takes `amount` when that much is left, and answers true. Otherwise takes nothing and answers false. An
    // amount below zero takes nothing.
    constexpr bool Charge(std::int64_t amount) {
        if (exceeded_ && after_ == AfterRefusal::kAllAreRefused) return false;
        if (amount > left_) {
            exceeded_ = true;
            return false;
        }
        if (amount > 0) left_ -= amount;
        return true;
    }

    constexpr std::int64_t Left() const { return left_; }
    // Whether any charge has been refused.
    constexpr bool IsExceeded() const { return exceeded_; }

private:
    std::int64_t left_;
    AfterRefusal after_;
    bool exceeded_ = false;
};

}  // namespace zntkit
