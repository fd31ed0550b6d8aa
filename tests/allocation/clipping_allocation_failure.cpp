// Preloaded into the converter: the N-th block the clipping library asks for (N from
// KORVANE_FAILED_CLIPPING_ALLOCATION) is refused, as it would be with memory running out
// there. The library allocates with operator new, so that is what is replaced; a refusal does
// what the standard one does without memory: the new-handler, else std::bad_alloc. Only the
// library's requests count, so N names the same request in every run of the same drawing on
// one thread.
#include <link.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<long> gRequests{0};
std::uintptr_t gLibraryStart = 0, gLibraryEnd = 0;

long FailedRequest() {
  static const long failed = [] {
    const char* text = std::getenv("KORVANE_FAILED_CLIPPING_ALLOCATION");
    return text != nullptr ? std::atol(text) : -1L;
  }();
  return failed;
}

int FindLibrary(dl_phdr_info* object, std::size_t, void*) {
  if (object->dlpi_name == nullptr || std::strstr(object->dlpi_name, "libpolyclipping") == nullptr)
    return 0;
  for (int k = 0; k < object->dlpi_phnum; ++k) {
    const ElfW(Phdr)& segment = object->dlpi_phdr[k];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
    gLibraryStart = object->dlpi_addr + segment.p_vaddr;
    gLibraryEnd = gLibraryStart + segment.p_memsz;
  }
  return 1;
}

bool FromLibrary(const void* caller) {
  if (gLibraryEnd == 0) dl_iterate_phdr(FindLibrary, nullptr);
  const auto address = reinterpret_cast<std::uintptr_t>(caller);
  return gLibraryStart <= address && address < gLibraryEnd;
}

void* Allocate(std::size_t size, const void* caller) {
  if (FromLibrary(caller) && gRequests.fetch_add(1) + 1 == FailedRequest()) {
    if (const std::new_handler handler = std::get_new_handler()) handler();
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size) {
  return Allocate(size, __builtin_return_address(0));
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
