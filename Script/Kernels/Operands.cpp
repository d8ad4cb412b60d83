/*
 * Connects kernels with generic node runs. An operand is read by running its node into a child
 * context that owns a local Value. Values and canonical scalars are converted through a zeroed
 * 64-bit buffer. kNoValue is passed on, dropped or turned into a runtime error, depending on the
 * caller.
 */
#include "Script/Kernels/Operands.h"

#include "Script/Expressions/Variables/Variable.h"
#include "Script/Stack/RuntimeError.h"
#include "Script/Values/Value.h"

namespace script::kernel {

uint32_t ReadGenerically(Node* operand, ExecContext& context, uint32_t kind, Scalar& out) {
  Value value;
  ExecContext child = context.ForChild(&value);
  // Token nodes are variables and are read through RunAsOperand; any other node runs normally into
  // the child's value.
  const uint32_t result = operand->TypeId() == TYPE_TOKEN ? static_cast<Variable*>(operand)->RunAsOperand(&child)
                                                          : operand->Run(&child);
  if (result != RUN_OK) return result;
  // An empty value is reported as kNoValue so the caller can choose between an error and an empty
  // result.
  if (value.Kind() == KIND_NONE) return kNoValue;
  out = FromValue(value, kind);
  return RUN_OK;
}

void ToValue(Type* type, uint32_t kind, Scalar scalar, Value& value) {
  uint64_t bits = 0;
  StoreAny(kind, reinterpret_cast<uint8_t*>(&bits), scalar);
  value.SetScalarBits(type, kind, bits);
}

Scalar FromValue(const Value& value, uint32_t kind) {
  uint64_t bits = 0;
  // Bits the value holds inline are used directly; otherwise the scalar is read out as `kind`.
  if (!value.InlineBits(kind, bits)) value.ReadScalar(kind, &bits);
  return LoadAny(kind, reinterpret_cast<const uint8_t*>(&bits));
}

uint32_t RunIntoValue(const Kernel& kernel, ExecContext& context, Value& value) {
  Scalar scalar;
  const uint32_t result = kernel.run(kernel, context, scalar);
  // A kernel that yields no value leaves `value` untouched and still counts as success.
  if (result == kNoValue) return RUN_OK;
  if (result == RUN_OK) ToValue(kernel.type, kernel.kind, scalar, value);
  return result;
}

uint32_t RunWithOwnResult(Node* statement, ExecContext* context) {
  Value value;
  ExecContext child = context->ForChild(&value);
  const uint32_t result = statement->Run(&child);
  // Only a return copies the local value up, and only when the parent wants a result.
  if (result == RUN_RETURN && context->result != nullptr) *context->result = value;
  return result;
}

uint32_t OperandFailed(const Kernel& kernel, ExecContext& context, uint32_t result, const char* message) {
  return result == kNoValue ? ReportRuntimeError(&context, kernel.node, message) : result;
}

}  // namespace script::kernel
