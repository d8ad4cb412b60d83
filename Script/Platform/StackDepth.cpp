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

// Read on a thread's first question; constant-initialised, so that reading
// it needs no initialisation guard (every call of a script function asks).
thread_local uintptr_t t_lowEnd = 0;

}  // namespace

std::size_t StackRoomLeft() {
  if (t_lowEnd == 0) [[unlikely]] t_lowEnd = ReadStackLowEnd();
  const uintptr_t lowEnd = t_lowEnd;
  if (lowEnd == kUnknown) return std::numeric_limits<std::size_t>::max();
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return here > lowEnd ? here - lowEnd : 0;
}

}  // namespace script::platform
