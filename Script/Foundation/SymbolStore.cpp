/*
 * Implements the intern tables and the symbol store's reset. An InternTable pairs a deque of
 * texts, where a text's position is its id, with a slot array that is probed linearly from the
 * text's FNV-1a hash. Intern and Find share Probe. Intern doubles the slots once the texts
 * outnumber half of them, so a probe always meets a free slot and ends. SymbolStore::Reset empties
 * the symbol table and interns the predefined texts in list order, so each one's id is its
 * position in the list.
 */
#include "Script/Foundation/SymbolStore.h"

namespace script {

namespace {

// The predefined symbols in id order.
constexpr const char* kPredefinedSymbols[] = {
    "", "()", "(", "[]", "[", ")", "{", "}", "]",
    "+", "++", "+=", "-", "--", "-=", "&", "&&", "&=", "|", "||", "|=", "<", "<<", "<=", "<<=",
    ">", ">>", ">=", ">>=", "*", "*=", "/", "/=", "%", "%=", "~", "^", "^=", "!", "!=", "=", "==",
    "@=", ";", ",", ".", ":", "@",
    "bool", "i8", "ui8", "i16", "ui16", "i32", "ui32", "i64", "ui64", "float", "double", "string",
    "true", "false",
    "function", "return", "for", "if", "else", "while", "break", "switch", "case", "default",
    "continue", "include", "lib", "struct", "array", "error",
    "name", "line", "position", "trace", "symbol"};
// The list must cover exactly ids 0 to kLastPredefined: 83 texts, checked at compile time.
static_assert(std::size(kPredefinedSymbols) == SymbolStore::kLastPredefined + 1);

const std::string kNoText;

}  // namespace

InternTable::InternTable() : slots_(kInitialSlots, Slot{0, kFree}) {}

std::size_t InternTable::Probe(std::string_view text, uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    // The stored hash is compared first, so most slots that hold another text are passed without
    // reading that text.
    if (slot.index == kFree || (slot.hash == hash && SameText(texts_[slot.index], text))) return at;
  }
}

uint32_t InternTable::Intern(std::string_view text) {
  const auto hash = static_cast<uint32_t>(Fnv1aHash{}(text));
  std::size_t at = Probe(text, hash);
  if (slots_[at].index != kFree) return slots_[at].index;
  const auto index = static_cast<uint32_t>(texts_.size());
  texts_.emplace_back(text);
  slots_[at] = Slot{hash, index};
  // Growing after the slot is written is fine, because Grow places every stored pair again, the
  // new one included. With 256 slots, the 129th text triggers the doubling to 512.
  if (texts_.size() * 2 > slots_.size()) Grow();
  return index;
}

int64_t InternTable::Find(std::string_view text) const {
  const Slot& slot = slots_[Probe(text, static_cast<uint32_t>(Fnv1aHash{}(text)))];
  return slot.index == kFree ? -1 : static_cast<int64_t>(slot.index);
}

const std::string& InternTable::At(uint32_t index) const { return index < texts_.size() ? texts_[index] : kNoText; }

void InternTable::Grow() {
  const std::vector<Slot> previous = std::move(slots_);
  slots_.assign(previous.size() * 2, Slot{0, kFree});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : previous) {
    if (slot.index == kFree) continue;
    // No text comparison is needed here: every stored text is distinct, so each pair only needs
    // the first free slot after its hash.
    std::size_t at = slot.hash & mask;
    while (slots_[at].index != kFree) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

void InternTable::Clear() {
  texts_.clear();
  slots_.assign(kInitialSlots, Slot{0, kFree});
}

SymbolStore::SymbolStore() { Reset(); }

void SymbolStore::Reset() {
  symbols_.Clear();
  for (const char* text : kPredefinedSymbols) symbols_.Intern(text);
  predefinedCount_ = kLastPredefined;
}

}  // namespace script
