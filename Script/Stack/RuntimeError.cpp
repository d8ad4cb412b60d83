/*
 * Turns a runtime failure into a report. It walks the failing thread's frames from the innermost
 * outward and names each one after its called node's symbol, or after its file when there is no
 * called node. The message, the node's position, the code and that trace then go to the thread's
 * reporter.
 */
#include "Script/Stack/RuntimeError.h"

#include "Script/Foundation/SymbolStore.h"
#include "Script/Foundation/ExecContext.h"
#include "Script/Expressions/Node.h"
#include "Script/Platform/Path.h"
#include "Script/Stack/StackMemory.h"

namespace script {

std::vector<TraceFrame> CallStackOf(const StackMemory& thread, const SymbolStore* symbols) {
  std::vector<TraceFrame> frames;
  for (int32_t index = thread.CurrentFrameIndex(); index >= 0; --index) {
    const StackFrame* frame = thread.Frame(index);
    const Node* statement = frame->Statement();
    // A frame that has not reached a statement yet has no position to show, so it is left out of
    // the trace.
    if (statement == nullptr) continue;
    const SourcePosition& at = statement->Position();
    std::string name;
    if (symbols != nullptr) {
      name = frame->calledNode != nullptr ? symbols->Symbol(frame->calledNode->Position().symbol)
                                          : platform::FileNameOf(symbols->File(at.file));
    }
    frames.push_back(TraceFrame{std::move(name), at});
  }
  return frames;
}

uint32_t ReportRuntimeError(ExecContext* context, const Runable* node, const std::string& message, uint32_t code) {
  // A context without a thread has no reporter, but the caller still gets RUN_ERROR.
  if (context->thread == nullptr) return RUN_ERROR;
  RuntimeErrorReporter& reporter = context->thread->Reporter();
  reporter.Report(message, node->Position(), code, CallStackOf(*context->thread, reporter.Symbols()));
  return RUN_ERROR;
}

}  // namespace script
