/*
 * Groups the engine's flat function list by declaring file and orders each level of the result.
 * BuildFunctionTree walks the list once and attaches each LibraryFunction to the library added
 * just before it. Only then does it sort each file's entries, the built-ins and every library's
 * functions with the comparison chosen by CFunctionSort. Names compare lowercased first, and the
 * sort is stable, so entries that tie keep the engine's order.
 */
#include "debugger/FunctionBrowser/FunctionTree.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace kelvra::ide {

namespace {

using Kind = script::FunctionInfo::Kind;

std::string Lowered(std::string text) {
  // Each byte is lowered with tolower in the current C locale. The unsigned char parameter keeps
  // bytes above 127 from reaching tolower as negative values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Case does not separate names; it only orders names equal but for case.
auto NameKey(const script::FunctionInfo& info) { return std::tuple(Lowered(info.name), info.name); }

// A library has no return type, so it sorts as if it returned "lib". With functions returning
// "i32" and "void", a library falls between them.
auto TypeKey(const script::FunctionInfo& info) {
  return std::tuple(Lowered(info.kind == Kind::Library ? std::string("lib") : info.returnType), NameKey(info));
}

// GroupByType puts every non-library before every library and treats all others as equal, so the
// stable sort keeps declaration order inside each group. ByAccess compares the line, then the
// position within the line.
bool Before(const script::FunctionInfo& a, const script::FunctionInfo& b, CFunctionSort sort) {
  switch (sort) {
    case CFunctionSort::GroupByType:
      return (a.kind == Kind::Library) < (b.kind == Kind::Library);
    case CFunctionSort::Alphabetical:
      return NameKey(a) < NameKey(b);
    case CFunctionSort::ByType:
      return TypeKey(a) < TypeKey(b);
    case CFunctionSort::ByAccess:
      return std::tie(a.line, a.position) < std::tie(b.line, b.position);
  }
  // Reached only for a value outside the four cases. Every pair then compares equal, so the stable
  // sort leaves the order as it is.
  return false;
}

// Stable, so that entries the order does not separate keep declaration order.
template <typename Entry, typename InfoOf>
void Sort(std::vector<Entry>& entries, CFunctionSort sort, InfoOf infoOf) {
  // infoOf lets one routine sort both entries, by their info, and a library's functions, which are
  // infos themselves.
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const Entry& a, const Entry& b) { return Before(infoOf(a), infoOf(b), sort); });
}

void SortEntries(std::vector<CFunctionEntry>& entries, CFunctionSort sort) {
  Sort(entries, sort, [](const CFunctionEntry& entry) -> const script::FunctionInfo& { return entry.info; });
  for (CFunctionEntry& entry : entries) {
    // A library's functions are sorted among themselves and stay under their library.
    Sort(entry.libraryFunctions, sort, [](const script::FunctionInfo& info) -> const script::FunctionInfo& {
      return info;
    });
  }
}

}  // namespace

CFunctionTree BuildFunctionTree(const std::vector<script::FunctionInfo>& functions, CFunctionSort sort) {
  CFunctionTree tree;
  // Points at the entry just pushed when that was a library, and is null otherwise. A
  // LibraryFunction with no library before it is dropped.
  CFunctionEntry* library = nullptr;
  for (const script::FunctionInfo& info : functions) {
    if (info.kind == Kind::LibraryFunction) {
      if (library != nullptr) library->libraryFunctions.push_back(info);
      continue;
    }
    std::vector<CFunctionEntry>* entries = &tree.builtIns;
    if (info.kind != Kind::BuiltIn) {
      // Files are found by a linear search on the raw path, so they keep the order of first
      // appearance, and a file appears once even when its entries are interleaved with another
      // file's.
      auto file = std::find_if(tree.files.begin(), tree.files.end(),
                               [&](const CFileEntry& entry) { return entry.path == info.file; });
      if (file == tree.files.end()) file = tree.files.insert(file, CFileEntry{info.file, {}});
      entries = &file->entries;
    }
    entries->push_back(CFunctionEntry{info, {}});
    library = info.kind == Kind::Library ? &entries->back() : nullptr;
  }
  // Sorting waits until everything is grouped, because attaching library functions depends on the
  // engine's order.
  for (CFileEntry& file : tree.files) SortEntries(file.entries, sort);
  SortEntries(tree.builtIns, sort);
  return tree;
}

}  // namespace kelvra::ide
