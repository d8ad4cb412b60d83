#include "Script/Memory/ChunkMap.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace script::chunkmap {

std::atomic<std::atomic<uint8_t>*> leaves[std::size_t{1} << (kAddressBits - kLeafShift)];

namespace {

// The entry of the unit holding the address; null when the address lies
// outside the map or its leaf does not exist and `make` is false (or there
// is no memory for it).
std::atomic<uint8_t>* EntryOf(uintptr_t address, bool make) noexcept {
  if ((address >> kAddressBits) != 0) return nullptr;
  std::atomic<std::atomic<uint8_t>*>& root = leaves[address >> kLeafShift];
  std::atomic<uint8_t>* leaf = root.load(std::memory_order_acquire);
  if (leaf == nullptr && make) {
    auto* fresh = new (std::nothrow) std::atomic<uint8_t>[kLeafUnits]();
    if (fresh == nullptr) return nullptr;
    if (root.compare_exchange_strong(leaf, fresh, std::memory_order_acq_rel)) {
      leaf = fresh;
    } else {
      delete[] fresh;  // another thread made it first
    }
  }
  if (leaf == nullptr) return nullptr;
  return &leaf[(address >> kUnitShift) & (kLeafUnits - 1)];
}

// Sets the entries of a chunk's units to their distances, or to 0.
bool Mark(const void* chunk, std::size_t bytes, bool enter) noexcept {
  const auto start = reinterpret_cast<uintptr_t>(chunk);
  for (std::size_t unit = 0; unit < bytes / kUnitBytes; ++unit) {
    std::atomic<uint8_t>* entry = EntryOf(start + unit * kUnitBytes, enter);
    if (entry == nullptr) {
      if (enter) Mark(chunk, unit * kUnitBytes, false);
      return false;
    }
    entry->store(enter ? static_cast<uint8_t>(unit + 1) : 0, std::memory_order_relaxed);
  }
  return true;
}

}  // namespace

bool Enter(const void* chunk, std::size_t bytes) noexcept { return Mark(chunk, bytes, true); }

void Remove(const void* chunk, std::size_t bytes) noexcept { Mark(chunk, bytes, false); }

}  // namespace script::chunkmap
