#pragma once
// A lock for sections of a few loads and stores, such as linking an item into
// a list: taking it is one atomic exchange and leaving it one release store,
// a fraction of a mutex's cost when nobody waits. A waiter yields its time
// slice while the lock is held.
#include <atomic>
#include <thread>

namespace script {

class SpinLock {
 public:
  void lock() noexcept {
    while (held_.exchange(true, std::memory_order_acquire)) {
      while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
  }
  void unlock() noexcept { held_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> held_{false};
};

}  // namespace script
