/*
 * Evaluates the condition of a conditional statement and owns it. The generic path runs the
 * condition node into a Value, while the kernel path in the header hands a failed result to
 * ConditionFailed. Both end in the same null-condition message, so an absent condition and one
 * that yields no value fail alike.
 */
#include "Script/Expressions/ControlFlow/ConditionalNode.h"

#include "Script/Expressions/Scope.h"
#include "Script/Foundation/Serializer.h"
#include "Script/Stack/RuntimeError.h"
#include "Script/Values/Value.h"

namespace script {

ConditionalNode::~ConditionalNode() { delete condition_; }

void ConditionalNode::SetCondition(Node* condition) {
  // Setting the same node again must not delete it.
  if (condition == condition_) return;
  delete condition_;
  condition_ = condition;
  if (condition != nullptr) condition->SetParent(this);
}

bool ConditionalNode::SubstituteChild(Node* child, Node* replacement) {
  if (child == nullptr || child != condition_) return Node::SubstituteChild(child, replacement);
  condition_ = replacement;
  if (replacement != nullptr) replacement->SetParent(this);
  return true;
}

void ConditionalNode::SerializeBegin(Serializer* serializer) {
  serializer->WriteSymbol(Position());
  if (condition_ != nullptr) condition_->Serialize(serializer);
}

void ConditionalNode::SerializeBody(Serializer* serializer) { SerializeStatement(serializer, left_); }

namespace {
constexpr const char* kNullCondition = "Condition value is NULL!";
}  // namespace

// A kernel result of kNoValue becomes a reported runtime error; any other failed result passes
// through unchanged.
uint32_t ConditionalNode::ConditionFailed(ExecContext* context, uint32_t result) const {
  return result == kernel::kNoValue ? ReportRuntimeError(context, this, kNullCondition) : result;
}

uint32_t ConditionalNode::EvaluateTruthGenerically(ExecContext* context, bool& truth) const {
  Value value;
  if (const uint32_t result = EvaluateCondition(context, value, kNullCondition); result != RUN_OK) return result;
  truth = value.ToBool();
  return RUN_OK;
}

uint32_t ConditionalNode::EvaluateCondition(ExecContext* context, Value& value, const char* nullMessage) const {
  if (condition_ == nullptr) return ReportRuntimeError(context, this, nullMessage);
  // The child context points at value, so the condition's result lands there.
  ExecContext child = context->ForChild(&value);
  if (const uint32_t result = condition_->Run(&child); result != RUN_OK) return result;
  // A condition that ran without setting a value counts as a null condition.
  if (value.Kind() == KIND_NONE) return ReportRuntimeError(context, this, nullMessage);
  return RUN_OK;
}

}  // namespace script
