#pragma once
// Whether the calling thread's machine stack has room to run a tree of
// nodes. Running a node recurses into its children, so a body `nesting`
// levels deep needs that many nested native frames; the compiler bounds the
// nesting, and a call checks the room for its callee's body before it runs.
#include <cstddef>
#include <cstdint>

#include "Script/Platform/StackDepth.h"

namespace script {

namespace native_stack {

// Room kept for the native code around a run (calls into the heap, the
// debugger gate, conversions), and the most one level of nodes takes, as
// measured with a margin; sanitizer and unoptimised builds use far larger
// frames.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__OPTIMIZE__)
inline constexpr std::size_t kReserve = 512 * 1024;
inline constexpr std::size_t kBytesPerLevel = 4096;
#else
inline constexpr std::size_t kReserve = 256 * 1024;
inline constexpr std::size_t kBytesPerLevel = 1024;
#endif

}  // namespace native_stack

inline bool NativeStackHolds(uint32_t nesting) {
  return platform::StackRoomLeft() >= native_stack::kReserve + std::size_t{nesting} * native_stack::kBytesPerLevel;
}

}  // namespace script
