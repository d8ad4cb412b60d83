#pragma once
// Which variables of a program live in their frame's block (FrameSlot::
// framed), decided once the program has compiled, before it runs. A
// scalar variable is framed unless something may replace its storage or
// take its address: a reference parameter, the left side of "@=", an
// argument for a "@@" parameter, an argument for a "@" parameter of
// anything but a script function (native code) and the argument of a
// built-in (a cast reads it as another type, lock pins its block). Typed kernels reach a framed variable at its offset
// in the frame's block, without its slot's handle.
#include <vector>

namespace script {

class Node;
class Scope;
class Variable;

namespace kernel {

void PlanFrames(Scope& root, const std::vector<Node*>& fullExpressions);

// The scope whose frame layout holds the variable's slot: the program's
// root for a global, else the body of the enclosing function.
const Scope* FrameOf(const Variable& variable, const Scope& root);
// Whether the variable is framed (its slot no rebinding slot).
bool IsFramed(const Variable& variable, const Scope& root);

}  // namespace kernel
}  // namespace script
