/*
 * Keeps one StackMemory per thread id in a map guarded by one lock: a thread's stack is created on
 * first request, deleted on release, and the stack created while the map is empty becomes the main
 * one. A new thread's stack can share the main stack's global frame through ShareGlobals. Every
 * reader (Inspect, InspectMain, CurrentPosition) works under the same lock, so no stack is deleted
 * while it is read. Release wakes WaitUntilReleased, which waits for the map to empty.
 */
#include "Script/Stack/ThreadMap.h"

#include <mutex>

#include "Script/Debugger/DebuggerHandler.h"
#include "Script/Stack/StackMemory.h"

namespace script {

ThreadMap::ThreadMap(Memory* heap, const SymbolStore* symbols, StdOutInterface* sink, DebuggerHandler* debugger)
    : heap_(heap), symbols_(symbols), sink_(sink), debugger_(debugger) {}

ThreadMap::~ThreadMap() { ReleaseAll(); }

// main_ pointed into the map, so it is cleared with the stacks it may name.
void ThreadMap::ReleaseAll() {
  std::lock_guard guard(lock_);
  for (auto& [threadId, stack] : stacks_) delete stack;
  stacks_.clear();
  main_ = nullptr;
}

StackMemory* ThreadMap::GetStackMemory(uint32_t threadId) {
  std::lock_guard guard(lock_);
  // A single lookup both finds and reserves the entry; after ReleaseAll or once every stack is
  // released, the next thread's stack becomes main.
  auto [entry, created] = stacks_.try_emplace(threadId, nullptr);
  if (created) {
    entry->second = new StackMemory(heap_, threadId, symbols_, sink_, debugger_);
    if (stacks_.size() == 1) main_ = entry->second;
  }
  return entry->second;
}

void ThreadMap::ReleaseStackMemory(uint32_t threadId) {
  std::lock_guard guard(lock_);
  auto entry = stacks_.find(threadId);
  if (entry == stacks_.end()) return;
  if (main_ == entry->second) main_ = nullptr;
  delete entry->second;
  stacks_.erase(entry);
  // Waiters recheck their predicate, so waking them on every release is enough.
  released_.notify_all();
}

bool ThreadMap::WaitUntilReleased(std::chrono::milliseconds limit) {
  std::unique_lock guard(lock_);
  // True once the map is empty; false when the limit passes with stacks left.
  return released_.wait_for(guard, limit, [this] { return stacks_.empty(); });
}

bool ThreadMap::ShareGlobals(StackMemory* stack) {
  // The shared frame must become frame 0, the global frame, so a stack that already has frames is
  // refused. True is returned even when nothing is shared: no main stack, main without frames, or
  // the stack is main itself.
  if (stack->FrameCount() != 0) return false;
  // Under the lock: the main stack memory may be released meanwhile.
  std::lock_guard guard(lock_);
  if (main_ != nullptr && main_ != stack && main_->FrameCount() > 0) stack->PushSharedFrame(*main_->Frame(0));
  return true;
}

StackMemory* ThreadMap::Main() const {
  std::lock_guard guard(lock_);
  return main_;
}

std::vector<uint32_t> ThreadMap::ThreadIds() const {
  std::lock_guard guard(lock_);
  std::vector<uint32_t> ids;
  ids.reserve(stacks_.size());
  for (const auto& [threadId, stack] : stacks_) ids.push_back(threadId);
  return ids;
}

// The callback runs while the lock is held, so the stack stays alive during it.
bool ThreadMap::Inspect(uint32_t threadId, const std::function<void(const StackMemory&)>& read) const {
  std::lock_guard guard(lock_);
  auto entry = stacks_.find(threadId);
  if (entry == stacks_.end()) return false;
  read(*entry->second);
  return true;
}

bool ThreadMap::InspectMain(const std::function<void(const StackMemory&)>& read) const {
  std::lock_guard guard(lock_);
  if (main_ == nullptr) return false;
  read(*main_);
  return true;
}

bool ThreadMap::CurrentPosition(uint32_t threadId, const Node*& statement, Scope*& scope) {
  std::lock_guard guard(lock_);
  auto entry = stacks_.find(threadId);
  if (entry == stacks_.end()) return false;
  const StackMemory& stack = *entry->second;
  int32_t index = stack.CurrentFrameIndex();
  if (index < 0) return false;
  const StackFrame* frame = stack.Frame(index);
  // A current frame without a body reports the statement and scope of the frame beneath it.
  if (frame->body == nullptr && index > 0) frame = stack.Frame(index - 1);
  statement = frame->Statement();
  scope = frame->body;
  return statement != nullptr;
}

}  // namespace script
