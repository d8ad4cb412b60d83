#pragma once
// A script thread's execution state: its frames of variable slots, its
// runtime error reporter and its debugger gate. Only its own thread writes it.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Script/Diagnostics/RuntimeErrorReporter.h"
#include "Script/Foundation/ExecContext.h"
#include "Script/Foundation/FrameSlot.h"
#include "Script/Memory/MemoryBlockRef.h"
#include "Script/Stack/StackFrame.h"

namespace script {

class DebuggerHandler;
class FlowSemaphor;
class Memory;
class MemoryBlock;
class Node;
class Scope;
class SymbolStore;
class Type;

// What the debugger shows for one frame of a call stack.
struct FrameDescription {
  std::string function;  // the script file name for the top level, else the called signature
  std::string module;    // "Script", or a library's module name
  std::string file;
  uint32_t fileId = 0;
  uint32_t line = 0;
  uint32_t position = 0;
};

class StackMemory {
 public:
  // Slot index bits: bit 31 selects the global frame, bit 30 a slot whose
  // binding is the top of its rebinding stack.
  static constexpr uint32_t kGlobalBit = 0x80000000u;
  static constexpr uint32_t kRebindingBit = 0x40000000u;
  static constexpr uint32_t kSlotMask = 0x3FFFFFFFu;
  // PushFrame's refusals: the frame would take the thread's script stack
  // past its byte limit, or its slots could not be allocated.
  static constexpr int32_t kFrameTooLarge = -2;
  static constexpr int32_t kFrameOutOfMemory = -3;
  // The bytes the frames of calls may hold together, unless set otherwise.
  static constexpr std::size_t kDefaultByteLimit = std::size_t{256} << 20;

  // Creates the thread's gate with the debugger handler, when there is one.
  StackMemory(Memory* heap, uint32_t threadId, const SymbolStore* symbols, StdOutInterface* sink,
              DebuggerHandler* debugger);
  StackMemory(const StackMemory&) = delete;
  StackMemory& operator=(const StackMemory&) = delete;
  // Pops every frame and removes the thread's gate from the debugger handler.
  virtual ~StackMemory();

  // A new frame with one owned, zero-filled slot per layout entry; it
  // becomes current. Returns its index. A frame of the same body (or, without
  // a body, of the same callee) popped before lends its slots that nothing
  // else holds (zeroed again), so that a call needs no allocation once its
  // body has run. A call's frame (one with a called node) counts its body's
  // frame size against the byte limit; refused (kFrameTooLarge,
  // kFrameOutOfMemory), nothing is pushed.
  int32_t PushFrame(Node* calledNode, Scope* body, const std::vector<FrameSlot>& layout);
  // PushFrame for a call of a numbered body whose last popped frame kept
  // every slot's storage: that frame again, its storage zeroed. Null when
  // there is none or it would pass the byte limit; PushFrame then decides.
  StackFrame* PushKeptFrame(Node* calledNode, uint32_t spareIndex, std::size_t bytes) {
    if (spareIndex >= sparesByIndex_.size() || frames_.empty()) [[unlikely]] return nullptr;
    StackFrame* frame = sparesByIndex_[spareIndex];
    if (frame == nullptr || !frame->intact || bytes > byteLimit_ - std::min(frameBytes_, byteLimit_)) [[unlikely]] {
      return nullptr;
    }
    sparesByIndex_[spareIndex] = frame->nextSpare;
    uint8_t* data = frame->block != nullptr ? frame->block->Data() : nullptr;
    if (data != nullptr) ZeroBytes(data, frame->block->Size());
    if (frame->ownStorage) ZeroOwnStorage(*frame);
    frame->calledNode = calledNode;
    frame->SetStatement(nullptr);
    frame->bytes = bytes;
    frameBytes_ += bytes;
    frames_.push_back(frame);
    ++current_;
    currentFrame_ = frame;
    slotBases_[0] = frame->slots.data();
    frameData_[0] = data;
    return frame;
  }
  // A new frame whose single slot holds the given reference (one count added).
  int32_t PushFrameWithRef(Node* calledNode, Scope* body, MemoryBlockRef* ref);
  // A global frame sharing another thread's global storage: the same called
  // node and scope, each slot's reference with one count added.
  int32_t PushSharedFrame(const StackFrame& globals);
  // Deletes the top frame, releasing its slots, or keeps it for the next
  // call of its body; returns the new current index.
  [[gnu::always_inline]] int32_t PopFrame() {
    StackFrame* frame = currentFrame_;
    if (frame == nullptr || frame->spareIndex == 0 || frame->ownStorage || frames_.size() < 2 ||
        frame->spareIndex >= sparesByIndex_.size() || !KeepsFramedStorage(*frame)) [[unlikely]] {
      return PopFrameSlowly();
    }
    // The common call's frame: every slot framed, nothing else holds them.
    frameBytes_ -= frame->bytes;
    frame->bytes = 0;
    frame->intact = true;
    frame->nextSpare = sparesByIndex_[frame->spareIndex];
    sparesByIndex_[frame->spareIndex] = frame;
    frames_.pop_back();
    --current_;
    currentFrame_ = frames_.back();
    slotBases_[0] = currentFrame_->slots.data();
    frameData_[0] = currentFrame_->block != nullptr ? currentFrame_->block->Data() : nullptr;
    return current_;
  }

  MemoryBlockRef* GetSlot(uint32_t index) const;
  // GetSlot for a slot index without the rebinding bit: a slot of the
  // current frame or, with the global bit, of the global frame.
  MemoryBlockRef* PlainSlot(uint32_t index) const { return slotBases_[index >> 31][index & kSlotMask].ref; }
  // The storage of a framed variable, by its reserved offset (bit 31 the
  // global frame).
  uint8_t* FramedData(uint32_t offset) const { return frameData_[offset >> 31] + (offset & ~kGlobalBit); }
  // Adds one count to the new reference and releases the old one.
  void SetSlot(uint32_t index, MemoryBlockRef* ref);
  // The handle a rebinding slot (bit 30) reaches its object through while
  // nothing is bound: the slots an access chain binds have no storage of
  // their own, and get this handle, pointing nowhere, on first use.
  MemoryBlockRef* BindingHandle(uint32_t index, Type* type);
  // Rebinding stacks of bit-30 slots.
  void PushSlotBinding(uint32_t index, Type* type, uint32_t offset, MemoryBlock* block);
  void PopSlotBinding(uint32_t index);
  // Appends an owned slot of the type to the current frame.
  void AddSlot(Type* type);

  uint32_t SlotCount() const;
  int32_t FrameCount() const { return static_cast<int32_t>(frames_.size()); }
  int32_t CurrentFrameIndex() const { return current_; }
  StackFrame* Frame(int32_t index) const { return frames_.at(static_cast<std::size_t>(index)); }
  StackFrame* CurrentFrame() const { return currentFrame_; }

  // The statement gate, passed before every statement of `scope` but
  // blocks: records the statement as the current frame's and lets the
  // thread's gate hold, step or stop the thread. RUN_STOP when the run is to
  // unwind, else RUN_OK. While the thread runs freely and no breakpoint
  // exists this is a store, a load and a branch.
  uint32_t PassGate(const Node* statement, const Scope* scope) {
    if (attention_->load(std::memory_order_relaxed) != 0) [[unlikely]] {
      return PassGateSlowly(statement, scope);
    }
    currentFrame_->SetStatement(statement);
    return RUN_OK;
  }

  // The bytes the frames of calls may hold together; the program's globals
  // do not count.
  void SetByteLimit(std::size_t bytes) { byteLimit_ = bytes; }
  std::size_t ByteLimit() const { return byteLimit_; }

  // Describes a frame by the statement it stands at; false when the index is
  // not below the frame count or the frame stands at no statement.
  bool DescribeFrame(int32_t index, const SymbolStore& symbols, FrameDescription& description) const;

  uint32_t ThreadId() const { return threadId_; }
  RuntimeErrorReporter& Reporter() { return reporter_; }
  // The thread's debugger gate; null without a debugger handler.
  FlowSemaphor* Gate() const { return gate_; }

 private:
  StackSlot& SlotAt(uint32_t index) const;
  uint32_t PassGateSlowly(const Node* statement, const Scope* scope);
  int32_t PopFrameSlowly();
  // Whether a frame all of whose slots are framed (or unused binding slots)
  // may be kept as it is: no slot is bound, no handle is held elsewhere or
  // designates other storage, and nothing else holds the frame's block.
  static bool KeepsFramedStorage(const StackFrame& frame) {
    for (const StackSlot& slot : frame.slots) {
      if (slot.rebindings != nullptr) return false;
      const MemoryBlockRef* ref = slot.ref;
      if (ref != nullptr && (ref->Block() != frame.block || ref->RefCount() != 1)) return false;
    }
    return frame.block == nullptr || frame.block->CountWord() == 1 + frame.framedCount;
  }
  // Zeroes the own blocks of a kept frame's slots.
  static void ZeroOwnStorage(const StackFrame& frame);
  // Zeroes bytes of storage; the small sizes of frames without a call.
  static void ZeroBytes(uint8_t* data, std::size_t size) {
    switch (size) {
      case 1: *data = 0; return;
      case 2: std::memset(data, 0, 2); return;
      case 4: std::memset(data, 0, 4); return;
      case 8: std::memset(data, 0, 8); return;
      case 16: std::memset(data, 0, 16); return;
      default: std::memset(data, 0, size); return;
    }
  }
  int32_t Append(StackFrame* frame);
  // After the frames or the current frame's slots changed.
  void TrackCurrentFrame();
  // Gives a frame's slots their storage for a new push by the layout:
  // framed slots their place in the frame's block, the others a block of
  // their own; storage a spare frame kept is zeroed. False without memory.
  bool LayOut(StackFrame* frame, const Scope* body, const std::vector<FrameSlot>& layout);
  void ReleaseFrame(StackFrame* frame);
  // Keeps a laid-out frame for the next push of its body: slots whose storage
  // only the frame holds stay, the others are released.
  void KeepSpare(StackFrame* frame);
  // Spare frames are kept in a list per layout: found by the body's spare
  // index, or by the callee in a map for a frame without a numbered body.
  StackFrame*& SpareList(const Node* calledNode, const Scope* body);
  StackFrame*& SpareListSlowly(const Node* calledNode, const Scope* body);

  Memory* heap_;
  RuntimeErrorReporter reporter_;
  std::vector<StackFrame*> frames_;
  int32_t current_ = -1;
  StackFrame* currentFrame_ = nullptr;  // frames_.back(), null without frames
  // The slots of the current frame and of the global frame, by the global
  // bit of a slot index (see PlainSlot).
  StackSlot* slotBases_[2] = {nullptr, nullptr};
  // The data of the current frame's and the global frame's blocks.
  uint8_t* frameData_[2] = {nullptr, nullptr};
  std::size_t byteLimit_ = kDefaultByteLimit;
  std::size_t frameBytes_ = 0;  // held by the frames of calls
  // Lists of popped frames, for reuse: by a body's spare index, and by
  // body or callee for the others.
  std::vector<StackFrame*> sparesByIndex_;
  std::unordered_map<const void*, StackFrame*> sparesByKey_;
  uint32_t threadId_;
  DebuggerHandler* debugger_;
  FlowSemaphor* gate_;  // owned by the debugger handler
  // The gate's attention word; a thread without a gate reads one that is
  // always set and is let through by the slow path.
  const std::atomic<uint32_t>* attention_;
};

}  // namespace script
