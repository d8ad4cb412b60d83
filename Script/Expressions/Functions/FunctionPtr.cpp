/*
 * Calls native code through a function pointer from a script. The constructor turns the
 * prototype's entries from index 1 onward into frame slots. Call then checks the room left on the
 * machine stack, prepares the native signature, pushes a frame with those slots and binds the
 * arguments into it. It calls the address and pops the frame on every path after the push, so a
 * failed bind or a null address leaves the thread's frame stack as it was.
 */
#include "Script/Expressions/Functions/FunctionPtr.h"

#include "Script/Expressions/Types/FunctionRefType.h"
#include "Script/Native/NativeCall.h"
#include "Script/Platform/StackDepth.h"
#include "Script/Stack/RuntimeError.h"
#include "Script/Stack/StackMemory.h"

namespace script {

namespace {

// Room a native call needs on the machine stack, native code and callbacks
// into the script included.
constexpr std::size_t kStackReserve = 256 * 1024;

}  // namespace

FunctionPtr::FunctionPtr(int32_t typeId, const SourcePosition& position, Node* parent, FunctionRefType* prototype)
    : Function(typeId, position, parent, prototype) {
  const std::vector<FunctionRefEntry>& entries = prototype->Entries();
  // Slots start at entry 1, so a prototype with three entries gives a frame of two slots, in entry
  // order.
  for (std::size_t i = 1; i < entries.size(); ++i) layout_.push_back(FrameSlot{entries[i].type, entries[i].position});
}

void* FunctionPtr::Address(ExecContext*) { return address_; }

uint32_t FunctionPtr::Call(ExecContext* context, const Runable* site, Value* arguments, std::size_t count,
                           Value* result) {
  // Checked before any frame is pushed, so a stack overflow report leaves nothing to pop.
  if (platform::StackRoomLeft() < kStackReserve) return ReportRuntimeError(context, site, "Stack overflow.");
  void* address = Address(context);
  if (!signature_.Prepare(*GetPrototype())) {
    return ReportRuntimeError(context, site, "Unsupported type in a native function's signature.");
  }
  StackMemory* thread = context->thread;
  thread->PushFrame(this, nullptr, layout_);
  thread->CurrentFrame()->SetStatement(this);
  uint32_t status = BindArguments(context, site, arguments, count);
  if (status == RUN_OK) {
    status = address != nullptr ? CallNative(context, site, *GetPrototype(), signature_, address, result)
                                : ReportRuntimeError(context, site, "NULL function pointer.");
  }
  // Popped whatever the status, matching the push above.
  thread->PopFrame();
  return status;
}

}  // namespace script
