/*
 * Implements script function calls and their prototype bookkeeping. Call pushes the callee's frame
 * and binds each argument to its slot by the parameter type's reference mode. It then runs the
 * body and pops the frame only if one was pushed. CallWithScalars does the same for scalar
 * arguments, reusing a kept frame when the thread offers one. A function reference resolves to a
 * native entry point made once under a shared mutex.
 */
#include "Script/Expressions/Functions/Function.h"

#include <cstring>
#include <mutex>

#include "Script/Foundation/Serializer.h"
#include "Script/Expressions/Functions/FunctionCallbackPtr.h"
#include "Script/Foundation/SymbolStore.h"
#include "Script/Expressions/Scope.h"
#include "Script/Expressions/Types/FunctionRefType.h"
#include "Script/Expressions/Types/MemberSlot.h"
#include "Script/Expressions/Variables/Variable.h"
#include "Script/Memory/MemoryBlockRef.h"
#include "Script/Stack/NativeStack.h"
#include "Script/Stack/RuntimeError.h"
#include "Script/Stack/StackMemory.h"
#include "Script/Values/Value.h"

namespace script {

namespace {

const std::vector<FrameSlot>& NoSlots() {
  static const std::vector<FrameSlot> none;
  return none;
}

// The argument's storage, made when it has none (a temporary).
MemoryBlockRef* StorageOf(Value& argument, Type* parameterType, Memory& heap) {
  argument.EnsureStorage(parameterType, &heap);
  // Null when the heap cannot supply storage, which callers report as out of memory.
  return argument.Materialize(heap);
}

}  // namespace

Function::Function(const SourcePosition& position, Node* parent) : Function(TYPE_FUNCTION, position, parent) {}

Function::Function(int32_t typeId, const SourcePosition& position, Node* parent)
    : Node(typeId, position, parent), prototype_(new FunctionRefType(position, this)) {}

Function::Function(int32_t typeId, const SourcePosition& position, Node* parent, FunctionRefType* prototype)
    : Node(typeId, position, parent), prototype_(prototype), ownsPrototype_(false) {}

Function::~Function() {
  delete callback_.load(std::memory_order_acquire);
  // The parameter types name the prototype as their parent: they go first.
  for (auto type = parameterTypes_.rbegin(); type != parameterTypes_.rend(); ++type) delete *type;
  if (ownsPrototype_) delete prototype_;
}

std::string Function::Signature(const SymbolStore& symbols) const {
  const std::vector<FunctionRefEntry>& entries = prototype_->Entries();
  auto nameOf = [&symbols](const FunctionRefEntry& entry) {
    return entry.type != nullptr ? entry.type->GetName(symbols) : std::string();
  };
  std::string text = entries.empty() ? std::string() : nameOf(entries.front());
  text += ' ';
  text += symbols.Symbol(Position().symbol);
  text += '(';
  // Parameter names start at entry 1, entry 0 being the return type: for entries int, int, float
  // and the name f the text is "int f(int, float)"; a missing type adds an empty name.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (i > 1) text += ", ";
    text += nameOf(entries[i]);
  }
  text += ')';
  return text;
}

uintptr_t Function::GetReferenceValue(ExecContext* context) {
  FunctionCallbackPtr* callback = callback_.load(std::memory_order_acquire);
  // Without a heap, only an entry point made earlier can be returned; otherwise the result is 0.
  if (callback == nullptr && context->heap != nullptr) {
    // Threads may ask at once: one makes the entry point.
    static std::mutex making;
    std::lock_guard guard(making);
    // Rechecked under the lock, since another thread may have made the entry point while this one
    // waited.
    callback = callback_.load(std::memory_order_acquire);
    if (callback == nullptr) {
      callback = new FunctionCallbackPtr(*this, *context->heap);
      // The release store pairs with the acquire loads, so a thread that sees the pointer sees a
      // fully built entry point.
      callback_.store(callback, std::memory_order_release);
    }
  }
  return callback != nullptr ? reinterpret_cast<uintptr_t>(callback->Address()) : 0;
}

Type* Function::GetReturnType() const { return prototype_->ReturnType(); }

Scope* Function::Body() const { return left_ != nullptr ? static_cast<Scope*>(left_) : nullptr; }

void Function::AddParameter(Type* type, Variable* variable) {
  type->SetParent(prototype_);
  parameterTypes_.push_back(type);
  // Every parameter enters the prototype, named or not, so the prototype keeps one more entry than
  // parameterTypes_ has types.
  prototype_->AddEntry(type, type->Position());
  if (variable != nullptr) {
    // Unnamed parameters add no variable, so parameterVariables_ can be shorter than
    // parameterTypes_.
    type->AddItem(variable);
    parameterVariables_.push_back(variable);
  }
}

Variable* Function::FindParameter(uint32_t symbol) const {
  for (Variable* variable : parameterVariables_) {
    if (variable->Position().symbol == symbol) return variable;
  }
  return nullptr;
}

uint32_t Function::Run(ExecContext* context) {
  Scope* body = Body();
  if (body == nullptr) return RUN_ERROR;
  const uint32_t result = body->Run(context);
  // RUN_RETURN only ends the body, and the caller sees a normal completion; other results pass
  // through.
  return result == RUN_RETURN ? RUN_OK : result;
}

uint32_t Function::Call(ExecContext* context, const Runable* site, Value* arguments, std::size_t count,
                        Value* result) {
  // Checked before anything is pushed: the call fails with a runtime error when NativeStackHolds
  // finds no room for nesting_ levels.
  if (!NativeStackHolds(nesting_)) return ReportRuntimeError(context, site, "Stack overflow.");
  // Comparing with this index afterwards tells whether a frame was pushed.
  const int32_t callerFrame = context->thread->CurrentFrameIndex();
  uint32_t status = PrepareCall(context, site, arguments, count);
  if (status == RUN_OK) {
    ExecContext inner = context->ForChild(result);
    status = Run(&inner);
  }
  // A frame that could not be pushed is not popped.
  if (context->thread->CurrentFrameIndex() != callerFrame) context->thread->PopFrame();
  return status;
}

uint32_t Function::CallWithScalars(ExecContext* context, const Runable* site, const kernel::Scalar* arguments,
                                   Value* result, ScalarReturn* typed) {
  if (!NativeStackHolds(nesting_)) return ReportRuntimeError(context, site, "Stack overflow.");
  StackMemory* thread = context->thread;
  const int32_t callerFrame = thread->CurrentFrameIndex();
  const std::size_t count = parameterTypes_.size();
  Scope* body = Body();
  // Mostly the frame of an earlier call of the body, only zeroed again.
  StackFrame* kept = body != nullptr ? thread->PushKeptFrame(this, body->SpareIndex(), body->FrameSize()) : nullptr;
  uint32_t status = RUN_OK;
  if (kept != nullptr) {
    kept->SetStatement(this);
  } else {
    status = PushCallFrame(context, site, count);
  }
  if (status == RUN_OK) {
    for (uint32_t slot = 0; slot < count; ++slot) {
      // Each scalar is written straight into its slot by the parameter's kind, with no conversion,
      // so the caller's scalars must already match those kinds.
      kernel::StoreAny(parameterTypes_[slot]->GetKind(), thread->PlainSlot(slot)->OwnedData(), arguments[slot]);
    }
    ExecContext inner = context->ForChild(result);
    inner.scalarReturn = typed;
    // Body is non-null here, because a kept frame needs one and PushCallFrame fails without one.
    status = body->RunBlock(&inner);
    if (status == RUN_RETURN) status = RUN_OK;
  }
  if (thread->CurrentFrameIndex() != callerFrame) thread->PopFrame();
  return status;
}

uint32_t Function::PrepareCall(ExecContext* context, const Runable* site, Value* arguments, std::size_t count) {
  // Any non-zero result is a failure; the frame may already be pushed, and the caller's index
  // check then pops it.
  if (const uint32_t failed = PushCallFrame(context, site, count)) return failed;
  return BindArguments(context, site, arguments, count);
}

inline uint32_t Function::PushCallFrame(ExecContext* context, const Runable* site, std::size_t count) {
  StackMemory* thread = context->thread;
  Scope* body = Body();
  // Even a function without a body pushes a frame (with no slots) before failing below, and Call's
  // index check pops it.
  const int32_t pushed = thread->PushFrame(this, body, body != nullptr ? body->FrameLayout() : NoSlots());
  // kFrameTooLarge is reported as a stack overflow; any other negative result is reported as out
  // of memory.
  if (pushed == StackMemory::kFrameTooLarge) return ReportRuntimeError(context, site, "Stack overflow.");
  if (pushed < 0) return ReportRuntimeError(context, site, "Out of memory.");
  thread->CurrentFrame()->SetStatement(this);
  // Arity is checked after the push. Too many or too few arguments, or a layout with fewer slots
  // than arguments, is reported as no implementation.
  if (body == nullptr || count != parameterTypes_.size() || body->FrameLayout().size() < count) {
    return ReportRuntimeError(context, site, "No function implementation.");
  }
  return RUN_OK;
}

uint32_t Function::BindArguments(ExecContext* context, const Runable* site, Value* arguments, std::size_t count) {
  StackMemory* thread = context->thread;
  const std::vector<FunctionRefEntry>& entries = prototype_->Entries();
  // Entry 0 is the return type, so 2 arguments need 3 entries and at least 2 slots in the frame.
  if (entries.size() != count + 1 || thread->SlotCount() < count) {
    return ReportRuntimeError(context, site, "No function implementation.");
  }
  for (uint32_t slot = 0; slot < count; ++slot) {
    Type* parameterType = entries[slot + 1].type;
    Value& argument = arguments[slot];
    switch (parameterType->ReferenceMode()) {
      case 2: {
        // The slot shares the caller's handle: rebinding the parameter
        // rebinds the caller's variable.
        MemoryBlockRef* storage = StorageOf(argument, parameterType, *context->heap);
        if (storage == nullptr) return ReportRuntimeError(context, site, "Out of memory.");
        thread->SetSlot(slot, storage);
        break;
      }
      case 1: {
        MemoryBlockRef* storage = StorageOf(argument, parameterType, *context->heap);
        if (storage == nullptr) return ReportRuntimeError(context, site, "Out of memory.");
        // The slot keeps its own handle but points it at the argument's block and offset, so
        // writes through the parameter reach the caller's storage.
        thread->GetSlot(slot)->Retarget(parameterType, storage->Block(), storage->Offset());
        break;
      }
      default: {
        MemoryBlockRef* storage = thread->GetSlot(slot);
        const uint32_t kind = parameterType->GetKind();
        // Only an argument of the parameter's own kind, and a scalar kind, takes the byte copy;
        // any other argument, or a slot that SlotFits rejects, goes through Assign below.
        const uint8_t* bytes = argument.Kind() == kind && IsScalarKind(kind) ? argument.StoragePointer() : nullptr;
        if (bytes != nullptr && SlotFits(storage->Block(), storage->Offset(), ScalarWidth(kind))) {
          std::memcpy(storage->Data(), bytes, ScalarWidth(kind));  // same kind: the bytes as they are
          break;
        }
        Value parameter(storage, parameterType);
        const ConversionStatus status = parameter.Assign(argument);
        // A failed conversion reports the argument's text and the wanted kind.
        if (status != CONVERSION_OK) {
          return ReportRuntimeError(context, site,
                                    ConversionErrorMessage(status, argument.ToText(), parameterType->GetKind()));
        }
        break;
      }
    }
  }
  return RUN_OK;
}

void Function::SerializeBody(Serializer* serializer) {
  serializer->WriteToken(TYPE_EMPTY);
  if (Type* returned = GetReturnType()) returned->Serialize(serializer);
  serializer->WriteToken(TYPE_EMPTY);
  serializer->WriteSymbol(Position());
  serializer->WriteToken(TYPE_PARENTHESIS);
  for (std::size_t i = 0; i < parameterTypes_.size(); ++i) {
    if (i > 0) {
      serializer->WriteToken(TYPE_COMMA);
      serializer->WriteToken(TYPE_EMPTY);
    }
    parameterTypes_[i]->Serialize(serializer);
  }
  serializer->WriteEndToken(TYPE_PARENTHESIS);
  serializer->WriteToken(TYPE_EMPTY);
  // A function without a body ends after its parameter list.
  if (left_ != nullptr) left_->Serialize(serializer);
}

}  // namespace script
