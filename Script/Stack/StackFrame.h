#pragma once
// One activation on a thread's stack: a slot per variable of the frame.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace script {

class MemoryBlock;
class MemoryBlockRef;
class Node;
class Scope;

// A variable's storage, and the stack of rebindings of a slot whose
// binding changes while the frame lives (slot index bit 30). The first
// `bound` handles are the pushed bindings; those above are spares pointing
// nowhere, kept for the next push so that binding allocates nothing.
struct StackSlot {
  MemoryBlockRef* ref = nullptr;
  std::vector<MemoryBlockRef*>* rebindings = nullptr;  // null until used
  uint32_t bound = 0;
};

struct StackFrame {
  std::vector<StackSlot> slots;
  Node* calledNode = nullptr;  // the function called; null for the program root
  Scope* body = nullptr;
  // The statement the frame stands at; written by the frame's thread before
  // each statement, read by the debugger while the thread is halted (the
  // relaxed atomic costs a plain store and makes that read well defined).
  std::atomic<const Node*> currentStatement = nullptr;

  void SetStatement(const Node* statement) { currentStatement.store(statement, std::memory_order_relaxed); }
  const Node* Statement() const { return currentStatement.load(std::memory_order_relaxed); }
  // A call's frame laid out from its body's frame layout (PushFrame): its
  // slots may serve the next call of the same body.
  bool laidOut = false;
  // The bytes the frame counts against its thread's limit.
  std::size_t bytes = 0;
  // The block holding the framed variables at their offsets (one count;
  // each framed slot's handle holds another); null when none is framed.
  MemoryBlock* block = nullptr;
  // The next frame kept for reuse with the same layout, and whether this
  // one kept the storage of every slot.
  StackFrame* nextSpare = nullptr;
  bool intact = false;
  // What its layout gave the frame: the body's spare index, whether a slot
  // has a block of its own (neither framed nor bound by access chains), and
  // how many slots are framed.
  uint32_t spareIndex = 0;
  bool ownStorage = false;
  uint32_t framedCount = 0;
};

}  // namespace script
