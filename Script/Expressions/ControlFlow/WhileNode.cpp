/*
 * Runs a while loop. Each round it gates the condition, so the debugger can halt before it, then
 * runs the body until the condition fails or the body ends the loop.
 */
#include "Script/Expressions/ControlFlow/WhileNode.h"

#include "Script/Expressions/ControlFlow/StatementGate.h"
#include "Script/Kernels/Kernel.h"

namespace script {

uint32_t WhileNode::Run(ExecContext* context) {
  for (;;) {
    if (condition_ != nullptr && PassStatementGate(context, condition_) == RUN_STOP) return RUN_STOP;
    bool holds = false;
    if (const uint32_t result = EvaluateTruth(context, holds); result != RUN_OK) return result;
    if (!holds) return RUN_OK;
    if (left_ == nullptr) continue;
    if (uint32_t outcome; EndsLoop(RunBody(left_, context), outcome)) return outcome;
  }
}

}  // namespace script
