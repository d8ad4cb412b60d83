#pragma once
// Which parts of the address space are node pool chunks, so that freeing
// tells pool memory from ordinary memory, and finds the chunk, by address
// alone. The map has a byte per 64 KB unit, in leaves of 4 GB made on first
// use; a chunk covers whole units. Lookups take no lock.
#include <cstddef>

namespace script::chunkmap {

// Chunks start on a unit boundary and span whole units, at most 255.
constexpr std::size_t kUnitBytes = std::size_t{1} << 16;
constexpr std::size_t kMaxChunkBytes = 255 * kUnitBytes;

// Enters a chunk; false when the map has no room for it.
bool Enter(const void* chunk, std::size_t bytes) noexcept;
void Remove(const void* chunk, std::size_t bytes) noexcept;
// The start of the entered chunk that holds the address, or null.
void* Find(const void* address) noexcept;

}  // namespace script::chunkmap
