#pragma once
// Transparent huge pages for large, long-lived allocations: a region backed
// by 2 MB pages takes one page fault per 2 MB instead of one per 4 KB.
#include <cstddef>

namespace script::platform {

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks for huge pages over a region aligned to kHugePageBytes. Only advice:
// where the system has none, the region keeps ordinary pages.
void AdviseHugePages(void* region, std::size_t bytes);

}  // namespace script::platform
