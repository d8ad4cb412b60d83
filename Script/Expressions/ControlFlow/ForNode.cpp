/*
 * Runs a for loop and, while compiling, routes each parsed clause to its owner. Run evaluates the
 * initialiser once into a shared value. It then either hands the loop to RunCounted, when the
 * step's kernel also tests the condition, or loops through condition, body and step itself. The
 * step passes the statement gate before every run, so the debugger can halt there.
 */
#include "Script/Expressions/ControlFlow/ForNode.h"

#include "Script/Expressions/ControlFlow/StatementGate.h"
#include "Script/Expressions/Scope.h"
#include "Script/Foundation/Serializer.h"
#include "Script/Kernels/Kernel.h"
#include "Script/Values/Value.h"

namespace script {

ForNode::~ForNode() { delete initialiser_; }

uint32_t ForNode::Run(ExecContext* context) {
  // One value serves every clause: emptied before each use, never reallocated.
  Value value;
  ExecContext clause = context->ForChild(&value);
  if (initialiser_ != nullptr) {
    if (const uint32_t result = kernel::RunInContext(initialiser_, &clause); result != RUN_OK) return result;
    value.Reset();
  }
  // A step with a kernel needs no value.
  const kernel::Kernel* step = right_ != nullptr ? right_->GetKernel() : nullptr;
  // From here the combined step decides every round after the first, so the generic loop below is
  // skipped entirely.
  if (step != nullptr && step->testsCondition) return RunCounted(context, *step);
  for (;;) {
    if (condition_ != nullptr) {
      bool holds = false;
      // A missing condition skips this check, so for (;;) runs until the body ends it.
      if (const uint32_t result = EvaluateTruth(context, holds); result != RUN_OK) return result;
      if (!holds) return RUN_OK;
    }
    if (left_ != nullptr) {
      // Continue falls through to the step, as in C; break ends the loop as RUN_OK.
      if (uint32_t outcome; EndsLoop(RunBody(left_, context), outcome)) return outcome;
    }
    if (right_ != nullptr) {
      // Only RUN_STOP from the gate ends the loop; otherwise the step runs.
      if (PassStatementGate(context, right_) == RUN_STOP) return RUN_STOP;
      uint32_t result;
      if (step != nullptr) {
        result = kernel::Execute(*step, *context);
      } else {
        // The clause value may still hold the previous step's result, so it is emptied before each
        // run.
        value.Reset();
        result = right_->Run(&clause);
      }
      if (result != RUN_OK) return result;
    }
  }
}

// Only the first test goes through the ordinary condition. After that each run of the step both
// advances and tests: a non-zero integer in tested starts another round, and zero ends the loop
// with RUN_OK.
uint32_t ForNode::RunCounted(ExecContext* context, const kernel::Kernel& step) {
  bool holds = false;
  if (const uint32_t result = EvaluateTruth(context, holds); result != RUN_OK) return result;
  while (holds) {
    if (left_ != nullptr) {
      if (uint32_t outcome; EndsLoop(RunBody(left_, context), outcome)) return outcome;
    }
    if (PassStatementGate(context, right_) == RUN_STOP) return RUN_STOP;
    kernel::Scalar tested;
    if (const uint32_t failed = step.run(step, *context, tested); failed != RUN_OK) return failed;
    holds = tested.i != 0;
  }
  return RUN_OK;
}

void ForNode::SerializeBegin(Serializer* serializer) { serializer->WriteSymbol(Position()); }

void ForNode::SerializeBody(Serializer* serializer) {
  serializer->WriteToken(TYPE_PARENTHESIS);
  if (initialiser_ != nullptr) initialiser_->Serialize(serializer);
  serializer->WriteEndToken(TYPE_SEMICOLON);
  serializer->WriteToken(TYPE_EMPTY);
  if (condition_ != nullptr) condition_->Serialize(serializer);
  serializer->WriteEndToken(TYPE_SEMICOLON);
  serializer->WriteToken(TYPE_EMPTY);
  if (right_ != nullptr) right_->Serialize(serializer);
  serializer->WriteEndToken(TYPE_PARENTHESIS);
  serializer->WriteToken(TYPE_EMPTY);
  SerializeStatement(serializer, left_);
}

bool ForNode::SubstituteChild(Node* child, Node* replacement) {
  if (child == nullptr || child != initialiser_) return BreakableNode::SubstituteChild(child, replacement);
  initialiser_ = replacement;
  if (replacement != nullptr) replacement->SetParent(this);
  return true;
}

Node* ForNode::Clause() const {
  switch (part_) {
    case PART_INITIALISER:
      return initialiser_;
    case PART_CONDITION:
      return condition_;
    case PART_STEP:
      return right_;
    default:
      return left_;
  }
}

void ForNode::SetClause(Node* expression) {
  expression->SetParent(this);
  switch (part_) {
    case PART_INITIALISER:
      // The initialiser has no setter of its own, so its old node is deleted here.
      delete initialiser_;
      initialiser_ = expression;
      break;
    case PART_CONDITION:
      SetCondition(expression);
      break;
    case PART_STEP:
      SetRight(expression);
      break;
    default:
      SetLeft(expression);
      break;
  }
}

}  // namespace script
