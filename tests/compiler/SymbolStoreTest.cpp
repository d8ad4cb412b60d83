/*
 * Checks the symbol table: fixed texts take fixed ids, 83 symbols exist at construction, and new
 * texts are appended from id 83 and found again by text or by id. Reset drops the appended symbols
 * but keeps interned files. Also covers the id-keyed map, the FNV-1a hash and the interpreter's
 * Init, which interns eight built-in names right after the predefined ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/Compiler/Interpreter.h"
#include "Script/Foundation/SymbolMap.h"
#include "Script/Foundation/SymbolStore.h"
#include "Script/Diagnostics/Error.h"

namespace script {
namespace {

TEST(SymbolStoreTest, PredefinedSymbolsTakeTheirIds) {
  SymbolStore store;
  const std::pair<uint32_t, const char*> cases[] = {
      {0, ""},   {1, "()"},      {8, "]"},     {9, "+"},        {12, "-"},     {44, ","},
      {47, "@"}, {48, "bool"},   {59, "string"}, {60, "true"},  {61, "false"}, {62, "function"},
      {77, "error"}, {78, "name"}, {82, "symbol"},
  };
  for (const auto& [id, text] : cases) {
    EXPECT_EQ(text, store.Symbol(id)) << id;
    // Interning a predefined text returns its fixed id instead of appending a copy.
    EXPECT_EQ(id, store.InternSymbol(text)) << text;
  }
  EXPECT_EQ(83u, store.SymbolCount());
  EXPECT_EQ(SymbolStore::kLastPredefined, store.PredefinedCount());
}

TEST(SymbolStoreTest, InterningAppendsOnceAndResetKeepsFiles) {
  SymbolStore store;
  EXPECT_EQ(83u, store.InternSymbol("alpha"));
  EXPECT_EQ(84u, store.InternSymbol("beta"));
  EXPECT_EQ(83u, store.InternSymbol("alpha"));
  // An unknown id reads as empty text, and FindSymbol answers -1 for an unknown text.
  EXPECT_EQ("", store.Symbol(1000));
  EXPECT_EQ(-1, store.FindSymbol("gamma"));
  // Files have their own numbering from 0, apart from symbols, and survive Reset.
  EXPECT_EQ(0u, store.InternFile("/a.kelvra"));
  EXPECT_EQ(1u, store.InternFile("/b.kelvra"));
  store.Reset();
  EXPECT_EQ(83u, store.SymbolCount());
  EXPECT_EQ("/b.kelvra", store.File(1));
}

TEST(SymbolStoreTest, ManyTextsKeepTheirIdsAsTheTableGrows) {
  SymbolStore store;
  // Enough texts for the table to grow; each must keep the id it first got.
  for (uint32_t i = 0; i < 20000; ++i) EXPECT_EQ(83 + i, store.InternSymbol("s" + std::to_string(i)));
  for (uint32_t i = 0; i < 20000; ++i) {
    const std::string text = "s" + std::to_string(i);
    EXPECT_EQ(83 + i, store.InternSymbol(text));
    EXPECT_EQ(83 + i, store.FindSymbol(text));
    EXPECT_EQ(text, store.Symbol(83 + i));
  }
  EXPECT_EQ(-1, store.FindSymbol("s20000"));
  store.Reset();
  EXPECT_EQ(-1, store.FindSymbol("s1"));
  // After Reset the first appended text takes id 83 again.
  EXPECT_EQ(83u, store.InternSymbol("s1"));
}

TEST(SymbolMapTest, FindsEveryEntryAsItGrowsAndRefusesADuplicate) {
  SymbolMap<int> map;
  EXPECT_EQ(nullptr, map.Find(7));
  // Consecutive ids and ids that share their low bits.
  std::vector<uint32_t> ids;
  for (uint32_t i = 0; i < 300; ++i) ids.push_back(i);
  // i << 16 gives ids whose low 16 bits are all zero, like id 0.
  for (uint32_t i = 1; i < 300; ++i) ids.push_back(i << 16);
  std::vector<int> values(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_TRUE(map.Insert(ids[i], &values[i])) << ids[i];
  int other = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(&values[i], map.Find(ids[i])) << ids[i];
    // A duplicate insert fails and leaves the first value in place.
    EXPECT_FALSE(map.Insert(ids[i], &other)) << ids[i];
    EXPECT_EQ(&values[i], map.Find(ids[i])) << ids[i];
  }
  EXPECT_EQ(nullptr, map.Find(300));
}

TEST(SymbolStoreTest, HashIsFnv1a) {
  Fnv1aHash hash;
  // The empty string hashes to the FNV-1a offset basis, since no byte is mixed in.
  EXPECT_EQ(2166136261u, hash(""));
  EXPECT_EQ(0xe40c292cu, hash("a"));
  EXPECT_EQ(0xbf9cf968u, hash("foobar"));
}

TEST(InterpreterTest, InitInternsTheBuiltInNamesAfterThePredefinedSymbols) {
  Error error;
  Interpreter interpreter(&error, nullptr);
  ASSERT_TRUE(interpreter.Init());
  const char* names[] = {"cast", "lock", "unlock", "sizeof", "arr2str", "warr2str", "str2arr", "str2warr"};
  // The eight names take ids 83 to 90 in this order.
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(names[i], interpreter.Symbols().Symbol(83 + i));
  EXPECT_NE(nullptr, interpreter.GetRoot());
  EXPECT_TRUE(interpreter.IsComplete());
}

}  // namespace
}  // namespace script
