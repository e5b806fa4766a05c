#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace zntkit {

// An ordered list of non-null pointers, raw or owning, whose first `N` entries live in the list itself and
// the others in a vector that is made on first use. Nearly every geometry has one layer and one or two
// elements, and a vector of their own would take a heap block for each of those short lists.
template <class Pointer, std::size_t N>
class InlineFirstList {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Pointer;
        using difference_type = std::ptrdiff_t;
        using pointer = const Pointer*;
        using reference = const Pointer&;

        Iterator() = default;
        Iterator(const InlineFirstList* list, std::size_t index) : list_(list), index_(index) {}

        reference operator*() const { return (*list_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const InlineFirstList* list_ = nullptr;
        std::size_t index_ = 0;
    };

    std::size_t size() const {
        std::size_t count = 0;
        while (count < N && first_[count])
            ++count;
        return rest_ ? count + rest_->size() : count;
    }
    bool empty() const { return !first_[0]; }

    const Pointer& operator[](std::size_t index) const {
        return index < N ? first_[index] : (*rest_)[index - N];
    }

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    void push_back(Pointer entry) {
        const std::size_t count = size();
        if (count < N) {
            first_[count] = std::move(entry);
            return;
        }
        if (!rest_) rest_ = std::make_unique<std::vector<Pointer>>();
        rest_->push_back(std::move(entry));
    }

    // An entry leaves the list before it is destroyed, so that its destruction finds the list without it.
    void pop_back() {
        const std::size_t last = size() - 1;
        [[maybe_unused]] const Pointer leaving = std::move(Slot(last));
        DropSlot(last);
    }

    // Later entries move up by one.
    void erase(std::size_t index) {
        const std::size_t last = size() - 1;
        [[maybe_unused]] const Pointer leaving = std::move(Slot(index));
        for (std::size_t at = index; at < last; ++at)
            Slot(at) = std::move(Slot(at + 1));
        DropSlot(last);
    }

private:
    Pointer& Slot(std::size_t index) { return index < N ? first_[index] : (*rest_)[index - N]; }
    // Only the last slot is dropped, so the inline part stays filled from the front.
    void DropSlot(std::size_t index) {
        if (index < N) {
            first_[index] = nullptr;
        } else {
            rest_->pop_back();
        }
    }

    std::array<Pointer, N> first_{};
    std::unique_ptr<std::vector<Pointer>> rest_;
};

}  // namespace zntkit
