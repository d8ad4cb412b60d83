// Native calls run in the test's process: what the runner, the registry and
// the debugger's frame description make of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/Expressions/Library/FunctionLibPtr.h"
#include "Script/Expressions/Library/LibType.h"
#include "Script/Expressions/Scope.h"
#include "Script/Expressions/Types/FunctionRefType.h"
#include "Script/Native/NativeRegistry.h"
#include "Script/Platform/SharedLibrary.h"
#include "Script/Stack/StackMemory.h"
#include "Script/Stack/RuntimeError.h"
#include "tests/support/InProcessRun.h"

namespace script {
namespace {

// The path macro is a string literal, so it joins the surrounding literals at compile time and the
// declaration names the probe library by absolute path. Each test appends the member declarations,
// the closing "} probe;" and any statements that use them.
const std::string kProbe = "lib (\"" KELVRA_NATIVE_TEST_DIR "/libkelvra_native_probe.so\") {\n";

// Only the root scope's top-level statements are searched. The first one whose type is TYPE_LIB is
// returned, or null when there is none.
LibType* FirstLibrary(Interpreter& program) {
  for (Node* statement : static_cast<Scope*>(program.GetRoot())->Statements()) {
    if (statement->TypeId() == TYPE_LIB) return static_cast<LibType*>(statement);
  }
  return nullptr;
}

// index counts the library's members in declaration order, so 1 is the second declared function.
// at() throws std::out_of_range for an index past the last member.
FunctionLibPtr* LibraryFunction(Interpreter& program, std::size_t index) {
  LibType* library = FirstLibrary(program);
  return library->FunctionOf(static_cast<const FunctionRefType*>(library->Members().at(index)));
}

// A line is counted once however many times it contains text.
std::size_t Count(const std::vector<std::string>& lines, const std::string& text) {
  std::size_t count = 0;
  for (const std::string& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
  return count;
}

// The library loads but exports no probe_not_exported. Each Execute looks the symbol up again and
// reports the same runtime error again, so two runs give exactly two such lines. A failed address
// kept from the first run would leave only one.
TEST(NativeCallTest, AFailedLookupIsNotKeptAndRepeatsOnTheNextRun) {
  test::InProcessRun run(kProbe + "i32 probe_not_exported(); } probe;\ni32 v = probe.probe_not_exported();\n");
  ASSERT_TRUE(run.Loaded());
  EXPECT_FALSE(run.Execute());
  EXPECT_FALSE(run.Execute());
  EXPECT_EQ(2u, Count(run.Sink().Lines(CHANNEL_RUN), "RUNTIME ERROR: Can't get function address."));
}

// a and b both come from probe_twice, which hands out one native address each time, so the two
// calls must resolve to one registered function.
TEST(NativeCallTest, TheSameNativeAddressFindsTheSameFunction) {
  test::InProcessRun run("function i32 unary(i32 v) { return 0; }\n" + kProbe +
                         "function<unary> probe_twice(); i32 probe_i32(i32); } probe;\n"
                         "function<unary> a = probe.probe_twice();\nfunction<unary> b = probe.probe_twice();\n"
                         "i32 x = a(1) + b(2);\ni32 y = probe.probe_i32(5);\n");
  ASSERT_TRUE(run.Loaded());
  ASSERT_TRUE(run.Execute());
  // The registry maps a native address to the Function the runtime made for it.
  NativeRegistry& natives = *run.Program().Heap().Natives();
  // The library function is known by the address its lookup found.
  FunctionLibPtr* echo = LibraryFunction(run.Program(), 1);
  // Address takes a context; a default-constructed one is passed because no run is in progress
  // here.
  ExecContext none;
  void* echoAddress = echo->Address(&none);
  ASSERT_NE(nullptr, echoAddress);
  EXPECT_EQ(echo, natives.Find(echoAddress));
  // The address native code handed out twice has one native function.
  platform::LoaderFailure failure;
  // The test loads the probe library itself and calls probe_twice directly, to learn the address
  // that function hands out. failure receives the loader's error if a step fails.
  void* probe = platform::LoadLibrary(KELVRA_NATIVE_TEST_DIR "/libkelvra_native_probe.so", failure);
  // The symbol is cast to a function that takes nothing and returns a pointer, the shape
  // probe_twice is called with here.
  auto* handOut = reinterpret_cast<void* (*)()>(platform::FindSymbol(probe, "probe_twice", failure));
  Function* twice = natives.Find(handOut());
  platform::FreeLibrary(probe);
  // A null result would mean the address was never registered. Its entry has the function-pointer
  // type, matching the function<unary> that the script declared as probe_twice's result.
  ASSERT_NE(nullptr, twice);
  EXPECT_EQ(TYPE_FUNCTION_PTR, twice->TypeId());
}

// A statement that fails as a processor fault that no node caught would.
class FaultingStatement final : public Node {
 public:
  explicit FaultingStatement(Node* parent) : Node(TYPE_EMPTY, SourcePosition{1, 0, 1, 1}, parent) {}
  // The code goes through the same runtime-error report the run uses for faults. Returning
  // RUN_EXCEPTION instead of RUN_OK is what makes the run end unsuccessfully.
  uint32_t Run(ExecContext* context) override {
    ReportRuntimeError(context, this, "SE Exception", 0xC0000005u);
    return RUN_EXCEPTION;
  }
};

TEST(NativeCallTest, AFaultThatReachesTheTopEndsTheRunWithItsCode) {
  test::InProcessRun run("i32 before = 1;\n");
  ASSERT_TRUE(run.Loaded());
  auto* root = static_cast<Scope*>(run.Program().GetRoot());
  // Appended after the loaded statement, so the fault comes after "before" is declared and is the
  // run's last statement.
  root->AddStatement(new FaultingStatement(root));
  EXPECT_FALSE(run.Execute());
  const std::vector<std::string> lines = run.Sink().Lines(CHANNEL_RUN);
  ASSERT_FALSE(lines.empty());
  // The report ends the run channel: the message, "!", then the code in lowercase hex with eight
  // digits.
  EXPECT_EQ("SE Exception! 0xc0000005", lines.back());
}

// The program is only loaded, never run. The test builds the call stack by hand and asks the
// debugger to describe a frame that belongs to a native function.
TEST(NativeCallTest, ALibraryFrameNamesItsModuleAndDeclaredTypes) {
  test::InProcessRun declared(kProbe + "i32 probe_i32(i32);\n i32 probe_store(i32@, i32); } probe;\n");
  ASSERT_TRUE(declared.Loaded());
  FunctionLibPtr* store = LibraryFunction(declared.Program(), 1);
  Interpreter& program = declared.Program();
  StackMemory stack(&program.Heap(), 1, &program.Symbols(), nullptr, nullptr);
  const std::vector<FrameSlot> none;
  // The root scope is pushed first with no slots, so it is frame 0 and the library function's
  // frame becomes frame 1.
  stack.PushFrame(nullptr, static_cast<Scope*>(program.GetRoot()), none);
  stack.CurrentFrame()->SetStatement(program.GetRoot());
  std::vector<FrameSlot> layout;
  // One slot for each prototype entry after the first, each slot taking that entry's type.
  for (std::size_t i = 1; i < store->GetPrototype()->Entries().size(); ++i) {
    layout.push_back(FrameSlot{store->GetPrototype()->Entries()[i].type, {}});
  }
  // Pushed with the library function and no scope, as a call into native code is.
  stack.PushFrame(store, nullptr, layout);
  stack.CurrentFrame()->SetStatement(store);
  FrameDescription frame;
  ASSERT_TRUE(stack.DescribeFrame(1, program.Symbols(), frame));
  EXPECT_EQ("i32 probe_store(i32@, i32)", frame.function);
  EXPECT_EQ(KELVRA_NATIVE_TEST_DIR "/libkelvra_native_probe.so", frame.module);
  EXPECT_EQ(3u, frame.line);
  ASSERT_TRUE(stack.DescribeFrame(0, program.Symbols(), frame));
  // A frame running script code reports the module "Script" instead of a library path.
  EXPECT_EQ("Script", frame.module);
}

}  // namespace
}  // namespace script
