/*
 * Holds one script thread's stack of frames and the handles through which statements reach
 * variables. PushFrame takes a frame from a spare list kept per callee body (or per callee), lays
 * out its slots and appends it. PopFrameSlowly keeps a laid-out frame as a spare with whatever
 * storage can be reused, and releases any other frame. TrackCurrentFrame caches the slot and
 * frame-block bases of the current and first frames after each change. kGlobalBit in a slot index
 * selects the first frame, and kRebindingBit selects the slot's stack of bindings.
 */
#include "Script/Stack/StackMemory.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Script/Debugger/DebuggerHandler.h"
#include "Script/Debugger/FlowSemaphor.h"
#include "Script/Expressions/Functions/Function.h"
#include "Script/Expressions/Library/FunctionLibPtr.h"
#include "Script/Expressions/Scope.h"
#include "Script/Expressions/Types/BuiltInTypes.h"
#include "Script/Expressions/Types/Type.h"
#include "Script/Foundation/SymbolStore.h"
#include "Script/Memory/Memory.h"
#include "Script/Platform/Path.h"

namespace script {

namespace {

// A handle that is no longer bound: kept as a spare pointing nowhere when
// nothing else holds it, else given up (null).
MemoryBlockRef* Unbind(MemoryBlockRef* handle) {
  // A handle that something else also holds cannot be reset without changing what that holder
  // sees, so it is released. Only a handle held by this slot alone is retargeted to nothing and
  // reused.
  if (handle == nullptr || handle->RefCount() != 1) {
    if (handle != nullptr) handle->Release();
    return nullptr;
  }
  handle->Retarget(handle->GetType(), nullptr, 0);
  return handle;
}

// Read as attention_ when the thread has no gate, so that pointer is set in both cases.
const std::atomic<uint32_t> kAlwaysAttend{1};

// Releases every handle in the binding stack, spares above `bound` included, and frees the vector.
void ReleaseBindings(StackSlot& slot) {
  if (slot.rebindings == nullptr) return;
  for (MemoryBlockRef* handle : *slot.rebindings) {
    if (handle != nullptr) handle->Release();
  }
  delete slot.rebindings;
  slot.rebindings = nullptr;
  slot.bound = 0;
}

}  // namespace

StackMemory::StackMemory(Memory* heap, uint32_t threadId, const SymbolStore* symbols, StdOutInterface* sink,
                         DebuggerHandler* debugger)
    : heap_(heap),
      reporter_(symbols, sink),
      threadId_(threadId),
      debugger_(debugger),
      gate_(debugger != nullptr ? debugger->CreateGate(threadId) : nullptr),
      attention_(gate_ != nullptr ? &gate_->Attention() : &kAlwaysAttend) {}

// Live frames are released innermost first, then every frame on both spare lists, and the thread's
// gate is removed from the debugger last.
StackMemory::~StackMemory() {
  while (!frames_.empty()) {
    ReleaseFrame(frames_.back());
    frames_.pop_back();
  }
  auto releaseList = [this](StackFrame* frame) {
    while (frame != nullptr) ReleaseFrame(std::exchange(frame, frame->nextSpare));
  };
  for (StackFrame* list : sparesByIndex_) releaseList(list);
  for (auto& [key, list] : sparesByKey_) releaseList(list);
  if (debugger_ != nullptr) debugger_->RemoveGate(threadId_);
}

// Must run after any change to frames_ or to the current frame's slot vector, because the cached
// bases point into vectors that a push_back may move. Index 0 is the current frame and index 1 is
// the first frame.
inline void StackMemory::TrackCurrentFrame() {
  current_ = static_cast<int32_t>(frames_.size()) - 1;
  currentFrame_ = frames_.empty() ? nullptr : frames_.back();
  slotBases_[0] = currentFrame_ != nullptr ? currentFrame_->slots.data() : nullptr;
  slotBases_[1] = frames_.empty() ? nullptr : frames_.front()->slots.data();
  frameData_[0] = currentFrame_ != nullptr && currentFrame_->block != nullptr ? currentFrame_->block->Data() : nullptr;
  frameData_[1] =
      !frames_.empty() && frames_.front()->block != nullptr ? frames_.front()->block->Data() : nullptr;
}

inline int32_t StackMemory::Append(StackFrame* frame) {
  frames_.push_back(frame);
  TrackCurrentFrame();
  return current_;
}

// Records the statement on the current frame before the gate checks it, so the debugger of a
// halted thread sees where it stands. Without a scope the check uses an empty breakpoint set.
uint32_t StackMemory::PassGateSlowly(const Node* statement, const Scope* scope) {
  if (gate_ == nullptr) return RUN_OK;
  currentFrame_->SetStatement(statement);
  static const BreakpointSet kNoBreakpoints;
  return gate_->CheckStatement(statement, static_cast<uint32_t>(current_),
                               scope != nullptr ? scope->Breakpoints() : kNoBreakpoints);
}

// The fast path covers a body whose nonzero spare index is already inside sparesByIndex_.
// Everything else goes to SpareListSlowly, which may grow the vector or use the keyed map.
inline StackFrame*& StackMemory::SpareList(const Node* calledNode, const Scope* body) {
  const uint32_t index = body != nullptr ? body->SpareIndex() : 0;
  if (index != 0 && index < sparesByIndex_.size()) [[likely]] return sparesByIndex_[index];
  return SpareListSlowly(calledNode, body);
}

// Prepares the slots for a push. The frame block of body->FrameSize() bytes is made on first use
// or zeroed when reused. Each non-binding slot gets a handle, and reused storage outside the block
// is zeroed. Returns false when an allocation fails.
bool StackMemory::LayOut(StackFrame* frame, const Scope* body, const std::vector<FrameSlot>& layout) {
  const auto framedCount =
      static_cast<uint32_t>(std::count_if(layout.begin(), layout.end(), [](const FrameSlot& slot) { return slot.framed; }));
  const bool framed = framedCount != 0;
  frame->framedCount = framedCount;
  frame->ownStorage = std::any_of(layout.begin(), layout.end(),
                                  [](const FrameSlot& slot) { return !slot.framed && !slot.binding; });
  // Only a frame marked laidOut that has a body gets a spare index; 0 means the frame has no
  // indexed spare list.
  frame->spareIndex = frame->laidOut && body != nullptr ? body->SpareIndex() : 0;
  // The spare list the frame goes to when it pops, ready for the fast pop.
  if (frame->spareIndex != 0 && frame->spareIndex >= sparesByIndex_.size()) {
    sparesByIndex_.resize(frame->spareIndex + 1, nullptr);
  }
  if (framed && frame->block == nullptr) {
    frame->block = heap_->NewOwnedBlock(BuiltInType(TYPE_UI8), body->FrameSize());
    if (frame->block == nullptr) return false;
  } else if (frame->block != nullptr) {
    ZeroBytes(frame->block->Data(), frame->block->Size());
  }
  for (std::size_t i = 0; i < layout.size(); ++i) {
    Type* type = layout[i].type;
    MemoryBlockRef*& ref = frame->slots[i].ref;
    // A binding slot gets a handle when first used (BindingHandle).
    if (layout[i].binding) continue;
    if (ref != nullptr) {
      // A reused handle into the frame block was already cleared with the block above, so only one
      // with a block of its own is zeroed here.
      if (ref->Block() != frame->block) ZeroBytes(ref->Data(), ref->Block()->Size());
      continue;
    }
    ref = layout[i].framed ? heap_->NewRef(type, frame->block, layout[i].offset)
                           : heap_->NewOwnedRef(type, type->GetSlotSize());
    // A handle without a block counts as a failed allocation.
    if (ref == nullptr || ref->Block() == nullptr) return false;
  }
  return true;
}

// Grows sparesByIndex_ so that it reaches a new index. A frame without an index is keyed by its
// body, or by its called node when there is no body.
StackFrame*& StackMemory::SpareListSlowly(const Node* calledNode, const Scope* body) {
  if (const uint32_t index = body != nullptr ? body->SpareIndex() : 0; index != 0) {
    sparesByIndex_.resize(index + 1, nullptr);
    return sparesByIndex_[index];
  }
  // A native function's frame has no body: its layout is the callee's own.
  return sparesByKey_[body != nullptr ? static_cast<const void*>(body) : static_cast<const void*>(calledNode)];
}

// Only a call with both a called node and a body counts bytes. std::min keeps the room from
// wrapping around once frameBytes_ has passed the limit. For example, with a limit of 1000, 900
// used and a 200-byte frame, 200 > 100 gives kFrameTooLarge. A root push never takes a spare.
int32_t StackMemory::PushFrame(Node* calledNode, Scope* body, const std::vector<FrameSlot>& layout) {
  const std::size_t bytes = calledNode != nullptr && body != nullptr ? body->FrameSize() : 0;
  if (bytes > byteLimit_ - std::min(frameBytes_, byteLimit_)) return kFrameTooLarge;
  StackFrame* frame = nullptr;
  if (calledNode != nullptr) {
    StackFrame*& spares = SpareList(calledNode, body);
    frame = spares;
    if (frame != nullptr) spares = frame->nextSpare;
  }
  // A spare whose slot count differs from the layout cannot be reused for this call.
  if (frame != nullptr && frame->slots.size() != layout.size()) {
    ReleaseFrame(frame);  // kept for a callee that has gone since
    frame = nullptr;
  }
  if (frame == nullptr) {
    // laidOut is true for any frame with a called node, so only those frames return to a spare
    // list when they pop.
    frame = new StackFrame{{}, calledNode, body, nullptr, calledNode != nullptr};
    frame->slots.resize(layout.size());
  }
  frame->calledNode = calledNode;
  // Cleared so that a reused frame is not described at its last call's statement; DescribeFrame
  // skips it until it reaches a statement.
  frame->SetStatement(nullptr);
  // The frame's bytes are not counted yet, so a failed layout only needs the frame released.
  if (!LayOut(frame, body, layout)) {
    ReleaseFrame(frame);
    return kFrameOutOfMemory;
  }
  frame->bytes = bytes;
  frameBytes_ += bytes;
  return Append(frame);
}

// Puts a popped frame at the head of its spare list. A slot's storage is kept only where no other
// holder could see it reused, and intact records whether every slot kept its handle.
void StackMemory::KeepSpare(StackFrame* frame) {
  const std::vector<FrameSlot>* layout = frame->body != nullptr ? &frame->body->FrameLayout() : nullptr;
  bool intact = true;
  uint32_t framedHandles = 0;
  for (std::size_t i = 0; i < frame->slots.size(); ++i) {
    StackSlot& slot = frame->slots[i];
    if (slot.rebindings != nullptr) [[unlikely]] {
      // Bindings still pushed are unbound back into spares, so a reused frame starts with none
      // bound.
      for (uint32_t k = 0; k < slot.bound; ++k) (*slot.rebindings)[k] = Unbind((*slot.rebindings)[k]);
      slot.bound = 0;
    }
    const FrameSlot* planned = layout != nullptr && i < layout->size() ? &(*layout)[i] : nullptr;
    if (planned != nullptr && planned->binding) {
      // Its handle, if it has one, stays for the next push, pointing nowhere.
      slot.ref = Unbind(slot.ref);
      continue;
    }
    MemoryBlockRef* ref = slot.ref;
    if (ref == nullptr) {
      intact = false;
      continue;
    }
    bool kept;
    if (planned != nullptr && planned->framed) {
      // Kept while only this slot holds the handle and it still designates
      // the slot's place in the frame's block.
      kept = ref->RefCount() == 1 && ref->Block() == frame->block && ref->Offset() == planned->offset;
      // The kept framed handles are counted so the frame block's count can be checked below.
      framedHandles += kept ? 1 : 0;
    } else {
      // Kept: plain bytes at the start of a block that only this slot holds.
      const MemoryBlock* block = ref->Block();
      const Type* type = block != nullptr ? block->GetType() : nullptr;
      // The layout's cached plainData answers for its own type; for any other type the block's
      // type is asked instead.
      kept = block != nullptr && ref->RefCount() == 1 && block->CountWord() == 1 && ref->Offset() == 0 &&
             ref->GetType() == type && !block->IsForeign() && type != nullptr &&
             (planned != nullptr && planned->type == type ? planned->plainData : type->IsPlainData());
    }
    if (!kept) [[unlikely]] {
      ref->Release();
      slot.ref = nullptr;
      intact = false;
    }
  }
  // A frame block something else still holds (a reference to one of its
  // variables) is given up with the handles into it.
  if (frame->block != nullptr && frame->block->CountWord() != 1 + framedHandles) [[unlikely]] {
    // For example, with three framed handles kept, the block's count must be 4 (the frame plus the
    // handles). A count of 5 means another holder exists, so every handle into the block is
    // dropped before the block itself.
    for (StackSlot& slot : frame->slots) {
      if (slot.ref != nullptr && slot.ref->Block() == frame->block) {
        slot.ref->Release();
        slot.ref = nullptr;
      }
    }
    std::exchange(frame->block, nullptr)->Release();
    intact = false;
  }
  frame->intact = intact;
  // The frame goes on at the head, so the next push of the same body takes the most recently
  // popped frame.
  StackFrame*& spares = SpareList(frame->calledNode, frame->body);
  frame->nextSpare = spares;
  spares = frame;
}

// Clears each slot's own block. Slots in the frame block and handles pointing nowhere are skipped.
void StackMemory::ZeroOwnStorage(const StackFrame& frame) {
  for (const StackSlot& slot : frame.slots) {
    // Storage of its own: a slot neither framed nor binding.
    if (slot.ref != nullptr && slot.ref->Block() != frame.block && slot.ref->Block() != nullptr) {
      ZeroBytes(slot.ref->OwnedData(), slot.ref->Block()->Size());
    }
  }
}

// A one-slot frame around the given handle, which takes a count of its own. laidOut stays false,
// so the pop releases this frame instead of keeping it.
int32_t StackMemory::PushFrameWithRef(Node* calledNode, Scope* body, MemoryBlockRef* ref) {
  ref->AddRef();
  return Append(new StackFrame{{StackSlot{ref, nullptr}}, calledNode, body, nullptr});
}

// Copies the slot handles and the block of the globals frame into a new frame, adding a count to
// each, so both frames reach the same storage. Binding stacks are not copied.
int32_t StackMemory::PushSharedFrame(const StackFrame& globals) {
  auto* frame = new StackFrame{{}, globals.calledNode, globals.body, nullptr};
  frame->block = globals.block;
  if (frame->block != nullptr) frame->block->AddRef();
  frame->slots.reserve(globals.slots.size());
  for (const StackSlot& slot : globals.slots) {
    if (slot.ref != nullptr) slot.ref->AddRef();
    frame->slots.push_back(StackSlot{slot.ref, nullptr});
  }
  return Append(frame);
}

// The frame's bytes are uncounted and reset so a spare does not carry them. A laid-out frame
// becomes a spare, and any other frame is freed.
int32_t StackMemory::PopFrameSlowly() {
  if (frames_.empty()) return current_;
  frameBytes_ -= frames_.back()->bytes;
  frames_.back()->bytes = 0;
  if (frames_.back()->laidOut) {
    KeepSpare(frames_.back());
  } else {
    ReleaseFrame(frames_.back());
  }
  frames_.pop_back();
  TrackCurrentFrame();
  return current_;
}

// Drops the frame's count on each slot handle, each binding and its block, then deletes the frame.
void StackMemory::ReleaseFrame(StackFrame* frame) {
  for (StackSlot& slot : frame->slots) {
    ReleaseBindings(slot);
    if (slot.ref != nullptr) slot.ref->Release();
  }
  if (frame->block != nullptr) frame->block->Release();
  delete frame;
}

// kGlobalBit picks the first frame and otherwise the current one is used; kSlotMask leaves the
// slot number. The index must name an existing slot of that frame.
StackSlot& StackMemory::SlotAt(uint32_t index) const {
  StackFrame* frame = (index & kGlobalBit) != 0 ? frames_.front() : frames_[static_cast<std::size_t>(current_)];
  return frame->slots[index & kSlotMask];
}

MemoryBlockRef* StackMemory::GetSlot(uint32_t index) const {
  StackSlot& slot = SlotAt(index);
  // With kRebindingBit and a pushed binding, the innermost binding is returned instead of the
  // slot's handle.
  if ((index & kRebindingBit) != 0 && slot.bound != 0) return (*slot.rebindings)[slot.bound - 1];
  return slot.ref;
}

// Under an active binding, the innermost binding is replaced along with the slot's own handle.
// Each takes its own count before the old one is released, so setting a handle to itself keeps it
// alive.
void StackMemory::SetSlot(uint32_t index, MemoryBlockRef* ref) {
  StackSlot& slot = SlotAt(index);
  if ((index & kRebindingBit) != 0 && slot.bound != 0) {
    MemoryBlockRef*& bound = (*slot.rebindings)[slot.bound - 1];
    ref->AddRef();
    bound->Release();
    bound = ref;
  }
  ref->AddRef();
  if (slot.ref != nullptr) slot.ref->Release();
  slot.ref = ref;
}

// A binding slot's handle is made on first use with no block; an active binding is returned
// instead.
MemoryBlockRef* StackMemory::BindingHandle(uint32_t index, Type* type) {
  StackSlot& slot = SlotAt(index);
  if ((index & kRebindingBit) != 0 && slot.bound != 0) return (*slot.rebindings)[slot.bound - 1];
  if (slot.ref == nullptr) slot.ref = heap_->NewRef(type, nullptr, 0);
  return slot.ref;
}

// Reuses the spare just above `bound` when there is one, retargeting it. For example, with bound 2
// and size 3, entry 2 is reused; with bound 3 and size 3, a new entry is appended.
void StackMemory::PushSlotBinding(uint32_t index, Type* type, uint32_t offset, MemoryBlock* block) {
  if ((index & kRebindingBit) == 0) return;
  StackSlot& slot = SlotAt(index);
  if (slot.rebindings == nullptr) slot.rebindings = new std::vector<MemoryBlockRef*>();
  if (slot.bound == slot.rebindings->size()) slot.rebindings->push_back(nullptr);
  MemoryBlockRef*& handle = (*slot.rebindings)[slot.bound++];
  if (handle != nullptr) {
    handle->Retarget(type, block, offset);
  } else {
    handle = heap_->NewRef(type, block, offset);
  }
}

// Leaves the popped binding as a spare only if nothing else holds it; popping with none bound does
// nothing.
void StackMemory::PopSlotBinding(uint32_t index) {
  if ((index & kRebindingBit) == 0) return;
  StackSlot& slot = SlotAt(index);
  if (slot.bound == 0) return;
  MemoryBlockRef*& handle = (*slot.rebindings)[--slot.bound];
  handle = Unbind(handle);
}

// The push may move the slot vector, so the cached bases are refreshed.
void StackMemory::AddSlot(Type* type) {
  StackFrame* frame = CurrentFrame();
  if (frame == nullptr) return;
  frame->slots.push_back(StackSlot{heap_->NewOwnedRef(type, type->GetSlotSize()), nullptr});
  TrackCurrentFrame();
}

// Returns false for an out-of-range frame or one that has not reached a statement. Frame 0 and
// callees that are not functions are named by file. A library function reports its own module name
// instead of "Script".
bool StackMemory::DescribeFrame(int32_t index, const SymbolStore& symbols, FrameDescription& description) const {
  if (index < 0 || index >= FrameCount()) return false;
  const StackFrame* frame = frames_[static_cast<std::size_t>(index)];
  const Node* statement = frame->Statement();
  if (statement == nullptr) return false;
  const SourcePosition& at = statement->Position();
  description.file = symbols.File(at.file);
  description.fileId = at.file;
  description.line = at.line;
  description.position = at.position;
  description.module = "Script";
  if (index == 0 || frame->calledNode == nullptr || !frame->calledNode->IsKindOf(TYPE_FUNCTION)) {
    description.function = platform::FileNameOf(description.file);
    return true;
  }
  const auto* called = static_cast<const Function*>(frame->calledNode);
  description.function = called->Signature(symbols);
  if (called->TypeId() == TYPE_FUNCTION_LIB_PTR) {
    description.module = static_cast<const FunctionLibPtr*>(called)->ModuleName();
  }
  return true;
}

// Returns 0 when the stack has no frames.
uint32_t StackMemory::SlotCount() const {
  StackFrame* frame = CurrentFrame();
  return frame == nullptr ? 0 : static_cast<uint32_t>(frame->slots.size());
}

}  // namespace script
