#pragma once
// A stack that keeps its first N items in place and allocates only beyond
// them: for walks over trees that are almost always shallow but may be deep.
#include <array>
#include <cstddef>
#include <vector>

namespace script {

template <typename T, std::size_t N>
class SmallStack {
 public:
  bool Empty() const { return size_ == 0; }
  // Past N items this allocates and may throw std::bad_alloc, leaving the
  // stack as it was.
  void Push(const T& item) {
    if (size_ < N) {
      inline_[size_] = item;
    } else {
      spill_.push_back(item);
    }
    ++size_;
  }
  T Pop() {
    --size_;
    if (size_ < N) return inline_[size_];
    T item = spill_.back();
    spill_.pop_back();
    return item;
  }

 private:
  std::array<T, N> inline_;
  std::vector<T> spill_;
  std::size_t size_ = 0;
};

}  // namespace script
