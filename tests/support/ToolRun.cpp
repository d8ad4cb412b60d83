/*
 * Runs the kelvra command-line tool through the shell and collects its exit status and output. Run
 * builds a single command line: it changes into the working directory, points the library search
 * path at the native test folder, and appends the caller's redirections. RunTool and RunToolMerged
 * send the output into files in a TempDir and read them back with Slurp while that TempDir is
 * still in scope. RunScriptWithGlobals writes the script into its own folder and runs it with the
 * verb RunVerb picks.
 */
#include "tests/support/ToolRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "tests/support/TempDir.h"

namespace script::test {

namespace {

// Reads the whole file in 4096-byte chunks; a file that cannot be opened yields an empty string,
// so missing output reads as none.
std::string Slurp(const std::string& path) {
  std::string text;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) text.append(buffer.data(), n);
    std::fclose(file);
  }
  return text;
}

// Runs the tool with the given redirections of its output.
int Run(const std::string& arguments, const std::string& workingDirectory, const std::string& redirections) {
  // Scripts find the tests' native libraries by their file names.
  std::string command = "cd '" + workingDirectory + "' && LD_LIBRARY_PATH='" + KELVRA_NATIVE_TEST_DIR + "' '" +
                        KELVRA_CLI_PATH + "' " + arguments + " " + redirections;
  // std::system returns a wait status, not an exit code: a normal exit gives its code, and
  // anything else, such as death by a signal, gives -1.
  int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

ToolResult RunTool(const std::string& arguments, const std::string& workingDirectory) {
  TempDir capture;
  std::string out = capture.PathOf("out"), err = capture.PathOf("err");
  ToolResult result;
  // Standard output and error go to separate files, so each stream comes back on its own.
  result.status = Run(arguments, workingDirectory, ">'" + out + "' 2>'" + err + "'");
  result.out = Slurp(out);
  result.err = Slurp(err);
  return result;
}

ToolResult RunToolMerged(const std::string& arguments, const std::string& workingDirectory) {
  TempDir capture;
  std::string out = capture.PathOf("out");
  ToolResult result;
  // 2>&1 comes after the stdout redirection, so error is duplicated onto the file; the other order
  // would leave error on the old output.
  result.status = Run(arguments, workingDirectory, ">'" + out + "' 2>&1");
  result.out = Slurp(out);
  return result;
}

// Typed maps to plain "run"; any other value maps to "run --generic".
std::string RunVerb(Execution execution) { return execution == Execution::Typed ? "run" : "run --generic"; }

ToolResult RunScriptWithGlobals(const std::string& script, Execution execution) {
  TempDir dir;
  // The path returned by Write is put in single quotes, and the tool runs in the default working
  // directory ".".
  return RunTool(RunVerb(execution) + " --globals '" + dir.Write("main.kelvra", script) + "'");
}

}  // namespace script::test
