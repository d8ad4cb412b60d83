// Libraries as the engine's public surface shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvra/ScriptSession.h"
#include "tests/support/CaptureSink.h"
#include "tests/support/TempDir.h"

namespace script {
namespace {

TEST(NativeSessionTest, ALibraryIsListedWithItsFunctionsAfterIt) {
  test::TempDir dir;
  test::CaptureSink sink;
  ScriptSession session(dir.Write("lib.kelvra", "i32 x;\nlib (\"libc.so.6\") {\n  i32 abs(i32);\n  double@ f(i32@@);\n} c;\n"),
                        sink);
  ASSERT_TRUE(session.Load());
  std::vector<std::string> listed;
  for (const FunctionInfo& info : session.Functions()) {
    const std::string at = " [" + info.returnType + " " + info.name + "]@" + std::to_string(info.line);
    if (info.kind == FunctionInfo::Kind::Library) listed.push_back("library " + info.text + at);
    if (info.kind == FunctionInfo::Kind::LibraryFunction) listed.push_back(info.text + at);
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"library c: \"libc.so.6\" [ c]@2", "i32 abs(i32) [i32 abs]@3",
                                              "double@ f(i32@@) [double@ f]@4"}));
}

}  // namespace
}  // namespace script
