// Copies of what spans show, for tests to compare with lists.
#pragma once

#include <span>
#include <type_traits>
#include <vector>

namespace zntkit {

template <class T>
std::vector<std::remove_const_t<T>> ToVector(std::span<T> items) {
    return {items.begin(), items.end()};
}

}  // namespace zntkit
