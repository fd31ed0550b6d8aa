#include "app/memory_release.h"

#include <malloc.h>

namespace korvane {

void ReturnFreePages() {
  malloc_trim(0);
}

}  // namespace korvane
