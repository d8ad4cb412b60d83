#pragma once
// The way from a variable to a scalar inside it through subscripts and
// member accesses, as typed kernels follow it: a[i], p.x, p[i].v[j]. Every
// index is a side-effect-free expression computed by a kernel, so that
// where the kernel stops (the base lies in native memory, an index names no
// element of its array) the node's generic run can take the whole access
// over and report it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Script/Kernels/Kernel.h"
#include "Script/Memory/MemoryBlockRef.h"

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
  // `memberOffset` bytes into the element. An index that is a framed
  // integer variable is read straight from its frame (indexOffset,
  // indexKind) rather than through its kernel.
  bool oneIndex = false;
  uint32_t span = 0;
  uint32_t elementSize = 0;
  uint32_t memberOffset = 0;
  bool indexFramed = false;
  uint32_t indexOffset = 0;
  uint32_t indexKind = KIND_NONE;
  // Sets the shape fields when the steps have that shape.
  void DescribeShape();
};

uint8_t* ReachThroughSteps(const AccessPath& path, ExecContext& context, MemoryBlock& block, uint32_t start,
                           uint32_t& failed);

// The scalar's bytes; null where the generic run must take over, with
// `failed` the result of an index kernel that failed (its error reported),
// else RUN_OK. The common shape is followed inline: the element offset and
// bounds rules of SubscriptNode for one index into a one-dimensional array.
[[gnu::always_inline]] inline uint8_t* Reach(const AccessPath& path, ExecContext& context, uint32_t& failed) {
  failed = RUN_OK;
  const MemoryBlockRef* base = context.thread->PlainSlot(path.baseSlot);
  MemoryBlock* block = base->Block();
  if (block == nullptr || block->IsForeign()) [[unlikely]] return nullptr;
  const uint32_t start = base->Offset();
  if (!path.oneIndex) return ReachThroughSteps(path, context, *block, start, failed);
  Scalar index;
  if (path.indexFramed) {
    index = LoadAny(path.indexKind, VariableData(context, path.indexOffset));
  } else {
    const Kernel& computed = *path.indices.front();
    if (const uint32_t result = computed.run(computed, context, index); result != RUN_OK) {
      failed = result;
      return nullptr;
    }
  }
  if (index.i < 0 || index.i > int64_t{UINT32_MAX} || start > block->Size()) return nullptr;
  const uint64_t offset = static_cast<uint64_t>(index.i) * path.elementSize;
  const uint64_t room = std::min<uint64_t>(path.span, block->Size() - start);
  if (offset + path.elementSize > room || offset >= path.span) return nullptr;
  return block->Data() + start + offset + path.memberOffset;
}

}  // namespace kernel
}  // namespace script
