#pragma once
// Which parts of the address space are node pool chunks, so that freeing
// tells pool memory from ordinary memory, and finds the chunk, by address
// alone. The map has a byte per 64 KB unit, in leaves of 4 GB made on first
// use; a chunk covers whole units. Lookups take no lock.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace script::chunkmap {

// Chunks start on a unit boundary and span whole units, at most 255.
constexpr unsigned kUnitShift = 16;
constexpr std::size_t kUnitBytes = std::size_t{1} << kUnitShift;
constexpr std::size_t kMaxChunkBytes = 255 * kUnitBytes;
// User addresses have 47 bits; a leaf covers 2^32 bytes.
constexpr unsigned kAddressBits = 47;
constexpr unsigned kLeafShift = 32;
constexpr std::size_t kLeafUnits = std::size_t{1} << (kLeafShift - kUnitShift);

// The leaves by address / 4 GB. Per unit a leaf holds 0 when the unit is no
// chunk's, else 1 + the unit's distance from the start of its chunk.
extern std::atomic<std::atomic<uint8_t>*> leaves[std::size_t{1} << (kAddressBits - kLeafShift)];

// Enters a chunk; false when the map has no room for it.
bool Enter(const void* chunk, std::size_t bytes) noexcept;
void Remove(const void* chunk, std::size_t bytes) noexcept;

// The start of the entered chunk that holds the address, or null.
inline void* Find(const void* address) noexcept {
  const auto at = reinterpret_cast<uintptr_t>(address);
  if ((at >> kAddressBits) != 0) return nullptr;
  const std::atomic<uint8_t>* leaf = leaves[at >> kLeafShift].load(std::memory_order_acquire);
  if (leaf == nullptr) return nullptr;
  const uint8_t distance = leaf[(at >> kUnitShift) & (kLeafUnits - 1)].load(std::memory_order_relaxed);
  if (distance == 0) return nullptr;
  return reinterpret_cast<void*>((at & ~(kUnitBytes - 1)) - (distance - 1) * kUnitBytes);
}

}  // namespace script::chunkmap
