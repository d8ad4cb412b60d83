/*
 * Holds the shared machinery of operator nodes. It runs a child into a value with a fresh child
 * context, using the child's typed kernel when one was set, and checks that the child yielded a
 * value. It also performs the two steps of an assignment: running the left operand into the
 * caller's result and assigning into it. The base IsExpression and IsTypeAllowed refuse, so only
 * operators that override them pass the check.
 */
#include "Script/Expressions/Operators/Operator.h"

#include "Script/Foundation/Serializer.h"
#include "Script/Expressions/Variables/Variable.h"
#include "Script/Kernels/Operands.h"
#include "Script/Stack/RuntimeError.h"
#include "Script/Values/Value.h"

namespace script {

bool Operator::IsExpression(Type**, PrePostExpressions**, Error* error) {
  return Reject(error, ErrorCode::INTERNAL_ERROR, "script::Operator::IsExpression");
}

void Operator::SerializeBody(Serializer* serializer) {
  if (left_ != nullptr) left_->Serialize(serializer);
  serializer->WriteToken(TYPE_EMPTY);
  serializer->WriteSymbol(Position());
  serializer->WriteToken(TYPE_EMPTY);
  if (right_ != nullptr) right_->Serialize(serializer);
}

bool Operator::IsTypeAllowed(const Type*, const Type*) const { return false; }

uint32_t Operator::Evaluate(ExecContext* context, Node* child, Value& value, const char* nullMessage) const {
  ExecContext childContext = context->ForChild(&value);
  return CheckEvaluated(context, child->Run(&childContext), value, nullMessage);
}

uint32_t Operator::ReadOperand(ExecContext* context, Node* child, Value& value, const char* nullMessage) const {
  // A node with a kernel is computed by it straight into the value, without running the node.
  if (const kernel::Kernel* computed = child->GetKernel()) {
    return CheckEvaluated(context, kernel::RunIntoValue(*computed, *context, value), value, nullMessage);
  }
  ExecContext childContext = context->ForChild(&value);
  // A token reads through RunAsOperand; any other node runs normally.
  const uint32_t result = child->TypeId() == TYPE_TOKEN ? static_cast<Variable*>(child)->RunAsOperand(&childContext)
                                                        : child->Run(&childContext);
  return CheckEvaluated(context, result, value, nullMessage);
}

uint32_t Operator::CheckEvaluated(ExecContext* context, uint32_t result, const Value& value,
                                  const char* nullMessage) const {
  if (result != RUN_OK) return result;
  // A child that returned RUN_OK but set no kind produced nothing; this becomes a runtime error
  // with the caller's message.
  if (value.Kind() == KIND_NONE) return ReportRuntimeError(context, this, nullMessage);
  return RUN_OK;
}

Value& Operator::ResultOf(ExecContext* context, Value& local) {
  return context->result != nullptr ? *context->result : local;
}

uint32_t Operator::RunInto(Node* operand, ExecContext* context, Value& target) {
  // The caller's result pointer is put back after the run, so the context leaves this call as it
  // came in.
  Value* const wanted = context->result;
  context->result = &target;
  const uint32_t result = operand->Run(context);
  context->result = wanted;
  return result;
}

uint32_t Operator::AssignToLeft(ExecContext* context, Value& value) {
  Value local;
  Value& target = ResultOf(context, local);
  if (const uint32_t result = RunInto(left_, context, target); result != RUN_OK) return result;
  // A string the value alone holds moves into the target; anything else goes through the
  // converting assignment.
  if (target.TakeString(value)) return RUN_OK;
  return AssignTo(context, target, value);
}

uint32_t Operator::AssignTo(ExecContext* context, Value& target, const Value& source) const {
  const ConversionStatus status = target.Assign(source);
  if (status == CONVERSION_OK) return RUN_OK;
  const std::string* text = source.StringObject();
  // The message carries the source's text when the source is a string, and an empty text
  // otherwise.
  return ReportRuntimeError(
      context, this,
      ConversionErrorMessage(status, text != nullptr ? std::string_view(*text) : std::string_view(), target.Kind()));
}

bool Operator::Reject(Error* error, ErrorCode code, const char* function, int32_t moduleLine) const {
  return ReportCheckError(error, static_cast<int32_t>(code), function, moduleLine);
}

}  // namespace script
