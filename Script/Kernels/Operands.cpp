#include "Script/Kernels/Operands.h"

#include "Script/Expressions/Variables/Variable.h"
#include "Script/Stack/RuntimeError.h"
#include "Script/Values/Value.h"

namespace script::kernel {

uint32_t ReadGenerically(Node* operand, ExecContext& context, uint32_t kind, Scalar& out) {
  Value value;
  ExecContext child = context.ForChild(&value);
  const uint32_t result = operand->TypeId() == TYPE_TOKEN ? static_cast<Variable*>(operand)->RunAsOperand(&child)
                                                          : operand->Run(&child);
  if (result != RUN_OK) return result;
  if (value.Kind() == KIND_NONE) return kNoValue;
  alignas(8) uint8_t bytes[8] = {};
  value.ReadScalar(kind, bytes);
  out = LoadAny(kind, bytes);
  return RUN_OK;
}

void ToValue(Type* type, uint32_t kind, Scalar scalar, Value& value) {
  alignas(8) uint8_t bytes[8] = {};
  StoreAny(kind, bytes, scalar);
  value.SetScalar(type, bytes);
}

uint32_t RunIntoValue(const Kernel& kernel, ExecContext& context, Value& value) {
  Scalar scalar;
  const uint32_t result = kernel.run(kernel, context, scalar);
  if (result == kNoValue) return RUN_OK;
  if (result == RUN_OK) ToValue(kernel.type, kernel.kind, scalar, value);
  return result;
}

uint32_t OperandFailed(const Kernel& kernel, ExecContext& context, uint32_t result, const char* message) {
  return result == kNoValue ? ReportRuntimeError(&context, kernel.node, message) : result;
}

}  // namespace script::kernel
