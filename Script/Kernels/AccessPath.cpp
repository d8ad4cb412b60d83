#include "Script/Kernels/AccessPath.h"

#include "Script/Expressions/Variables/SubscriptNode.h"
#include "Script/Memory/MemoryBlockRef.h"

namespace script::kernel {

uint8_t* Reach(const AccessPath& path, ExecContext& context, uint32_t& failed) {
  failed = RUN_OK;
  const MemoryBlockRef* base = context.thread->PlainSlot(path.baseSlot);
  MemoryBlock* block = base->Block();
  if (block == nullptr || block->IsForeign()) return nullptr;
  uint64_t position = base->Offset();
  int64_t indices[AccessPath::kMaxIndices];
  // Each subscript's indices are computed when the access reaches it, as
  // the generic run computes them.
  for (const AccessStep& step : path.steps) {
    if (step.array == nullptr) {
      position += step.memberOffset;
      continue;
    }
    for (uint32_t k = 0; k < step.indexCount; ++k) {
      const Kernel& index = *path.indices[step.firstIndex + k];
      Scalar value;
      if (const uint32_t result = index.run(index, context, value); result != RUN_OK) {
        failed = result;
        return nullptr;
      }
      indices[k] = value.i;
    }
    const uint64_t offset = SubscriptNode::ElementOffsetOf(*step.array, indices, step.indexCount);
    if (!SubscriptNode::ElementFits(*step.array, *block, static_cast<uint32_t>(position), offset, step.elementSize)) {
      return nullptr;
    }
    position += offset;
  }
  return block->Data() + position;
}

}  // namespace script::kernel
