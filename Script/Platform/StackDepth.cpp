#include "Script/Platform/StackDepth.h"

#include <pthread.h>

#include <cstdint>
#include <limits>

namespace script::platform {

namespace {

// The low end of the calling thread's stack; kUnknown when it cannot be read.
constexpr uintptr_t kUnknown = 1;

uintptr_t ReadStackLowEnd() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return kUnknown;
  void* low = nullptr;
  std::size_t size = 0;
  const bool read = pthread_attr_getstack(&attributes, &low, &size) == 0;
  pthread_attr_destroy(&attributes);
  return read && low != nullptr ? reinterpret_cast<uintptr_t>(low) : kUnknown;
}

}  // namespace

thread_local constinit uintptr_t t_stackLowEnd = 0;

std::size_t StackRoomLeftFirst() {
  if (t_stackLowEnd == 0) t_stackLowEnd = ReadStackLowEnd();
  if (t_stackLowEnd == kUnknown) return std::numeric_limits<std::size_t>::max();
  return StackRoomLeft();
}

}  // namespace script::platform
