#pragma once
// Running the kelvra command-line tool as a process.
#include <string>

namespace script::test {

struct ToolResult {
  int status = -1;  // the exit status; -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

// Runs kelvra with shell-quoted arguments in a folder, capturing both streams.
ToolResult RunTool(const std::string& arguments, const std::string& workingDirectory = ".");

// As RunTool, with standard output and error going to one file, as they
// would to one pipe; the text comes back in `out`.
ToolResult RunToolMerged(const std::string& arguments, const std::string& workingDirectory = ".");

// The two ways the tool runs a script: with the typed kernels (the
// default) and with the nodes' generic runs only ("run --generic"). Tables
// of scripts run both ways and expect the same output.
enum class Execution { Typed, Generic };
inline constexpr Execution kExecutions[] = {Execution::Typed, Execution::Generic};
// "run" or "run --generic".
std::string RunVerb(Execution execution);

// Writes a script into a fresh folder and runs "kelvra run --globals" on it.
ToolResult RunScriptWithGlobals(const std::string& script, Execution execution = Execution::Typed);

}  // namespace script::test
