#pragma once
// How much of the calling thread's machine stack is left, and the size of
// the threads that run scripts. Script calls nest through several native
// frames each; a call checks the room left first so that deep recursion ends
// in a runtime error, not a crash.
#include <cstddef>
#include <cstdint>

namespace script::platform {

// The low end of the calling thread's stack once the thread has asked: 0
// before, 1 when it cannot be read.
extern thread_local constinit uintptr_t t_stackLowEnd;

// StackRoomLeft when the low end is not known yet.
std::size_t StackRoomLeftFirst();

// Bytes between the caller's stack position and the low end of the thread's
// stack; a large value when the bounds cannot be read. Every call of a
// script function asks, so the common case is a few instructions.
inline std::size_t StackRoomLeft() {
  const uintptr_t lowEnd = t_stackLowEnd;
  if (lowEnd <= 1) [[unlikely]] return StackRoomLeftFirst();
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return here > lowEnd ? here - lowEnd : 0;
}

// The machine stack of a thread that runs a script: room for the deepest
// tree a script may compile to and for a deep recursion of script calls.
constexpr std::size_t kScriptThreadStackSize = std::size_t{64} << 20;

}  // namespace script::platform
