// Expansion of variables into children: which types expand, dynamic arrays,
// reference elements and error type members.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Script/Expressions/Types/FunctionRefType.h"
#include "Script/VariableView/VariableChildren.h"
#include "Script/VariableView/VariableText.h"
#include "tests/variableview/VariableViewFixture.h"

namespace script {
namespace {

// An error type: a structure with its own type id.
class ErrorTypeNode final : public AggregateType {
 public:
  // Shares AggregateType's member handling but carries TYPE_ERROR_TYPE as its id, with the symbol
  // stored in its source position.
  explicit ErrorTypeNode(uint32_t symbol) : AggregateType(TYPE_ERROR_TYPE, SourcePosition{symbol}, nullptr) {}
};

class VariableChildrenTest : public test::VariableViewFixture {
 protected:
  ViewedVariable NewVariable(Type* type, uint32_t size) {
    // The variable is named "v" and starts at offset 0 of a fresh owned block that is exactly size
    // bytes long.
    return ViewedVariable{"v", type, HeldBlock(heap_.NewOwnedBlock(type, size)), 0, &symbols_};
  }
  // "name : type = value" of each child.
  std::vector<std::string> Describe(const ViewedVariable& variable) {
    std::vector<std::string> lines;
    // Children are fetched one by one, in index order, through ChildCount and ChildAt.
    for (std::size_t i = 0; i < ChildCount(variable); ++i) {
      const ViewedVariable child = ChildAt(variable, i);
      lines.push_back(child.name + " : " + child.type->GetName(symbols_) + " = " + ValueText(child, VIEW_DEFAULT));
    }
    return lines;
  }
};

TEST_F(VariableChildrenTest, ContainersExpandAndScalarsDoNot) {
  AggregateType* point = Structure("Point");
  AddMember(*point, TYPE_I32, 0, {"x"});
  ASSERT_TRUE(point->ComputeLayout());
  struct Case {
    Type* type;
    bool expands;
  };
  const Case cases[] = {
      {point, true},
      {Own(new ErrorTypeNode(Symbol("Error"))), true},
      {Own(test::MakeArray(Basic(TYPE_I8), {2})), true},
      {Own(new Type(TYPE_LIB, SourcePosition{}, nullptr)), true},
      {Own(Basic(TYPE_STRING)), false},
      {Own(Basic(TYPE_I32)), false},
      {Own(new FunctionRefType(SourcePosition{}, nullptr)), false},
      {nullptr, false},
  };
  // On failure the message shows the type id, or -1 for the null case.
  for (const Case& c : cases) EXPECT_EQ(c.expands, IsExpandable(c.type)) << (c.type ? c.type->TypeId() : -1);

  EXPECT_EQ(ChildCount(ViewedVariable{"p", point, nullptr, 0, &symbols_}), 0u)
      << "an unresolved structure has no children";

  // A child tells whether it expands by its declared type, without being made.
  AggregateType* row = Structure("Row");
  AddMember(*row, TYPE_I32, 0, {"id"});
  Type* cells = test::MakeArray(Basic(TYPE_I32), {3});
  row->AddMember(cells);
  test::Declare(cells, {Symbol("cells")});
  ASSERT_TRUE(row->ComputeLayout());
  // Member 0 is an i32 and does not expand; member 1 is an array and does.
  const ViewedVariable rowVariable = NewVariable(row, row->GetSize());
  EXPECT_FALSE(ChildExpands(rowVariable, 0));
  EXPECT_TRUE(ChildExpands(rowVariable, 1));
  ArrayType* rows = Own(test::MakeArray(test::UseStructure(*row, nullptr), {1000}));
  // Element 999 of the 1000 rows is a Row structure, so it expands without any element being
  // built.
  EXPECT_TRUE(ChildExpands(NewVariable(rows, rows->GetSize()), 999));
}

TEST_F(VariableChildrenTest, DynamicArraysListTheElementsTheBlockHolds) {
  ArrayType* numbers = Own(test::MakeArray(Basic(TYPE_I32), {}));
  // A 14-byte block holds three whole i32 elements (12 bytes); the 2 leftover bytes make no fourth
  // child.
  ViewedVariable array = NewVariable(numbers, 14);
  for (int32_t i = 0; i < 3; ++i) std::memcpy(array.block->Data() + 4 * i, &i, sizeof i);
  EXPECT_EQ((std::vector<std::string>{"[0] : i32 = 0", "[1] : i32 = 1", "[2] : i32 = 2"}), Describe(array));
}

TEST_F(VariableChildrenTest, ReferenceElementsShowTheObjectTheirAddressPointsAt) {
  ArrayType* references = Own(test::MakeArray(Basic(TYPE_I32, nullptr, 1), {2}));
  ViewedVariable array = NewVariable(references, references->GetSize());
  MemoryBlock* target = heap_.NewOwnedBlock(BuiltInType(TYPE_I32), 4);
  const int32_t nine = 9;
  std::memcpy(target->Data(), &nine, sizeof nine);
  heap_.EnsureMapped(target);
  // The cell takes over the creation count; the array's release frees the target.
  uint8_t* address = target->Data();
  // Cell 0 stays zero and shows <null>; cell 1, at offset kAddressSize, holds the target's data
  // address and shows its value 9.
  std::memcpy(array.block->Data() + Type::kAddressSize, &address, sizeof address);
  EXPECT_EQ((std::vector<std::string>{"[0] : i32@ = <null>", "[1] : i32@ = 9"}), Describe(array));
}

TEST_F(VariableChildrenTest, ErrorTypesListTheirMembersByName) {
  auto* error = Own(new ErrorTypeNode(Symbol("Error")));
  AddMember(*error, TYPE_I32, 0, {"line", "position"});
  ASSERT_TRUE(error->ComputeLayout());
  ViewedVariable variable = NewVariable(error, error->GetSize());
  const int32_t at[] = {3, 14};
  // The two i32 members lie back to back, line at byte 0 and position at byte 4.
  std::memcpy(variable.block->Data(), at, sizeof at);
  EXPECT_EQ((std::vector<std::string>{"line : i32 = 3", "position : i32 = 14"}), Describe(variable));
}

// Children are made one at a time: any element of a large array is at hand
// without the others being made.
TEST_F(VariableChildrenTest, AnyChildOfALargeArrayIsMadeAlone) {
  // 2^24 one-byte elements laid out as 4096 by 4096; flat index kCount - 1 is named [4095,4095].
  constexpr uint32_t kCount = 1u << 24;
  ArrayType* bytes = Own(test::MakeArray(Basic(TYPE_UI8), {4096, kCount / 4096}));
  ViewedVariable array = NewVariable(bytes, bytes->GetSize());
  array.block->Data()[kCount - 1] = 7;
  ASSERT_EQ(kCount, ChildCount(array));
  const ViewedVariable last = ChildAt(array, kCount - 1);
  EXPECT_EQ("[4095,4095]", last.name);
  // The byte 7 prints as its number followed by its character escape.
  EXPECT_EQ("7 '\\a'", ValueText(last, VIEW_DEFAULT));
}

}  // namespace
}  // namespace script
