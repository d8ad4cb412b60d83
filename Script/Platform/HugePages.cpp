#include "Script/Platform/HugePages.h"

#include <sys/mman.h>

namespace script::platform {

void AdviseHugePages(void* region, std::size_t bytes) { madvise(region, bytes, MADV_HUGEPAGE); }

}  // namespace script::platform
