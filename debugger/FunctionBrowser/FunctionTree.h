#pragma once
// The function browser's tree before it becomes widgets: the declaring
// files in the order they first declare something, each with its functions
// and libraries (a library's functions below it), and the built-ins, which
// no file declares; each level in the order of the "Sorting" menu's choice.
#include <string>
#include <vector>

#include "kelvra/ProgramInfo.h"

namespace kelvra::ide {

enum class CFunctionSort {
  GroupByType,   // functions, then libraries, each kind in declaration order
  Alphabetical,  // by name, whatever the kind
  ByType,        // by return type ("lib" for a library), then by name
  ByAccess,      // by place in the file: the order the script declares them
};

struct CFunctionEntry {
  script::FunctionInfo info;
  std::vector<script::FunctionInfo> libraryFunctions;  // of a library only
};

struct CFileEntry {
  std::string path;
  std::vector<CFunctionEntry> entries;
};

struct CFunctionTree {
  std::vector<CFileEntry> files;
  std::vector<CFunctionEntry> builtIns;
};

// The functions as the engine lists them: a library's functions follow it.
CFunctionTree BuildFunctionTree(const std::vector<script::FunctionInfo>& functions, CFunctionSort sort);

}  // namespace kelvra::ide
