/*
 * Lists the command-line commands and handles the three that take a single file. Each of those
 * returns EXIT_USAGE unless given exactly one argument. It reports through a console sink and maps
 * success to EXIT_OK and failure to EXIT_FAILED. The run entry hands off to RunCommand, which
 * parses its own options.
 */
#include "cli/Commands.h"

#include "cli/ConsoleSink.h"
#include "kelvra/ScriptSession.h"

namespace kelvra {

namespace {

// Each entry holds a name, an argument synopsis, a help text and a handler. AllCommands returns
// them in this order.
constexpr Command kCommands[] = {
    {"build", "FILE", "compile a script (.kelvra or .bin) and print the build report", BuildCommand},
    {"compile", "FILE", "compile a script into FILE.bin", CompileCommand},
    {"decompile", "FILE", "write a compiled script back as source text into FILE.kelvra", DecompileCommand},
    {"run", "[--leaks] [--globals] [--generic] FILE",
     "compile and run a script (.kelvra or .bin); --leaks prints the leak report, --globals the global variables, "
     "--generic runs without typed kernels",
     RunCommand},
};

}  // namespace

std::span<const Command> AllCommands() { return kCommands; }

int BuildCommand(std::span<const std::string> arguments) {
  if (arguments.size() != 1) return EXIT_USAGE;
  ConsoleSink sink;
  // Loading the session is the whole build, and its result alone decides the exit code.
  script::ScriptSession session(arguments[0], sink);
  return session.Load() ? EXIT_OK : EXIT_FAILED;
}

int CompileCommand(std::span<const std::string> arguments) {
  if (arguments.size() != 1) return EXIT_USAGE;
  ConsoleSink sink;
  return script::CompileScript(arguments[0], sink) ? EXIT_OK : EXIT_FAILED;
}

int DecompileCommand(std::span<const std::string> arguments) {
  if (arguments.size() != 1) return EXIT_USAGE;
  ConsoleSink sink;
  return script::DecompileScript(arguments[0], sink) ? EXIT_OK : EXIT_FAILED;
}

}  // namespace kelvra
