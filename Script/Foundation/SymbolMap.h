#pragma once
// A map from symbol id to a pointer, for the definitions of a scope or a
// type: an open-addressing table of (id, pointer) slots, probed linearly,
// made with the first entry and kept at most three quarters full. An empty
// map is 16 bytes and allocates nothing.
#include <cstdint>
#include <memory>

namespace script {

template <typename T>
class SymbolMap {
 public:
  // Adds an entry for a non-null value; false, and no change, when the id
  // has one already.
  bool Insert(uint32_t symbol, T* value) {
    if ((count_ + 1) * 4 > capacity_ * 3) Grow();
    Slot& slot = SlotOf(symbol);
    if (slot.value != nullptr) return false;
    slot = Slot{symbol, value};
    ++count_;
    return true;
  }
  // The value entered for the id, or null.
  T* Find(uint32_t symbol) const { return capacity_ == 0 ? nullptr : SlotOf(symbol).value; }

 private:
  struct Slot {
    uint32_t symbol;
    T* value;  // null in a free slot
  };

  // The slot holding the id, or the free slot where it would go.
  Slot& SlotOf(uint32_t symbol) const {
    const uint32_t mask = capacity_ - 1;
    // Fibonacci hashing spreads the consecutive ids of one scope.
    for (uint32_t at = (symbol * 2654435769u) & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.value == nullptr || slot.symbol == symbol) return slot;
    }
  }
  void Grow() {
    std::unique_ptr<Slot[]> previous = std::move(slots_);
    const uint32_t previousCapacity = capacity_;
    capacity_ = capacity_ == 0 ? 4 : capacity_ * 2;
    slots_ = std::make_unique<Slot[]>(capacity_);
    for (uint32_t i = 0; i < previousCapacity; ++i) {
      if (previous[i].value != nullptr) SlotOf(previous[i].symbol) = previous[i];
    }
  }

  std::unique_ptr<Slot[]> slots_;
  uint32_t capacity_ = 0;  // a power of two
  uint32_t count_ = 0;
};

}  // namespace script
