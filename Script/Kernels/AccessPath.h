#pragma once
// The way from a variable to a scalar inside it through subscripts and
// member accesses, as typed kernels follow it: a[i], p.x, p[i].v[j]. Every
// index is a side-effect-free expression computed by a kernel, so that
// where the kernel stops (the base lies in native memory, an index names no
// element of its array) the node's generic run can take the whole access
// over and report it.
#include <cstdint>
#include <vector>

#include "Script/Kernels/Kernel.h"

namespace script {

class ArrayType;

namespace kernel {

struct AccessStep {
  const ArrayType* array = nullptr;  // a subscript of this array; null for a member access
  uint32_t memberOffset = 0;         // a member's offset in its structure
  uint32_t elementSize = 0;          // the subscripted array's element slot size
  uint32_t firstIndex = 0;           // the subscript's index kernels in AccessPath::indices
  uint32_t indexCount = 0;
};

struct AccessPath {
  uint32_t baseSlot = 0;  // the variable's slot, no rebinding slot
  std::vector<AccessStep> steps;
  std::vector<const Kernel*> indices;  // each yielding an i64
  // Paths with more indices are not taken.
  static constexpr std::size_t kMaxIndices = 8;

  // The common shape, followed without a loop: one index into a
  // one-dimensional fixed array of `span` bytes, then members that lie
  // `memberOffset` bytes into the element.
  bool oneIndex = false;
  uint32_t span = 0;
  uint32_t elementSize = 0;
  uint32_t memberOffset = 0;
  // Sets the fields above when the steps have that shape.
  void DescribeShape();
};

// The scalar's bytes; null where the generic run must take over, with
// `failed` the result of an index kernel that failed (its error reported),
// else RUN_OK.
uint8_t* Reach(const AccessPath& path, ExecContext& context, uint32_t& failed);

}  // namespace kernel
}  // namespace script
