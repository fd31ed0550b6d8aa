/* Preloaded into the converter: the N-th block GLU asks for (N from
 * KORVANE_FAILED_GLU_ALLOCATION) is refused, as it would be with memory running out there.
 * Only GLU's requests count, so N names the same request in every run of the same drawing.
 * With KORVANE_FAILED_GLU_ALLOCATION_LASTS set, memory stays out from then on: every later
 * request, from anywhere in the process, is refused too. */
#define _GNU_SOURCE
#include <link.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);

static atomic_long requests;
static atomic_int exhausted;

static long FailedRequest(void) {
  static long failed = -2;
  if (failed == -2) {
    const char* text = getenv("KORVANE_FAILED_GLU_ALLOCATION");
    failed = text != NULL ? atol(text) : -1;
  }
  return failed;
}

static int Lasts(void) {
  static int lasts = -1;
  if (lasts == -1) lasts = getenv("KORVANE_FAILED_GLU_ALLOCATION_LASTS") != NULL;
  return lasts;
}

/* GLU's code, found once it is loaded: asking the loader about every caller would make each
 * run of a sweep slow. */
static uintptr_t gluStart, gluEnd;

static int FindGlu(struct dl_phdr_info* object, size_t size, void* unused) {
  (void)size;
  (void)unused;
  if (object->dlpi_name == NULL || strstr(object->dlpi_name, "libGLU") == NULL) return 0;
  for (int k = 0; k < object->dlpi_phnum; ++k) {
    const ElfW(Phdr)* segment = &object->dlpi_phdr[k];
    if (segment->p_type != PT_LOAD || (segment->p_flags & PF_X) == 0) continue;
    gluStart = object->dlpi_addr + segment->p_vaddr;
    gluEnd = gluStart + segment->p_memsz;
  }
  return 1;
}

static int FromGlu(const void* caller) {
  if (gluEnd == 0) dl_iterate_phdr(FindGlu, NULL);
  const uintptr_t address = (uintptr_t)caller;
  return gluStart <= address && address < gluEnd;
}

static int Refused(const void* caller) {
  if (atomic_load(&exhausted)) return 1;
  if (!FromGlu(caller) || atomic_fetch_add(&requests, 1) + 1 != FailedRequest()) return 0;
  if (Lasts()) atomic_store(&exhausted, 1);
  return 1;
}

void* malloc(size_t size) {
  return Refused(__builtin_return_address(0)) ? NULL : __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  return Refused(__builtin_return_address(0)) ? NULL : __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
  return Refused(__builtin_return_address(0)) ? NULL : __libc_realloc(block, size);
}
