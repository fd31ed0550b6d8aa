/* Preloaded by bench/run_bench.py: counts every block the process asks for (malloc, calloc,
 * realloc, and operator new, which asks malloc) and, at exit, writes the count to the file
 * named by KORVANE_ALLOCATION_COUNT_FILE. The count is what the table's allocations per
 * shape are made of; the blocks themselves come from glibc's allocator as usual. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);

static atomic_long requests;

void* malloc(size_t size) {
  atomic_fetch_add_explicit(&requests, 1, memory_order_relaxed);
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  atomic_fetch_add_explicit(&requests, 1, memory_order_relaxed);
  return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
  atomic_fetch_add_explicit(&requests, 1, memory_order_relaxed);
  return __libc_realloc(block, size);
}

/* Written without stdio's buffers, which would allocate. */
__attribute__((destructor)) static void WriteCount(void) {
  const char* path = getenv("KORVANE_ALLOCATION_COUNT_FILE");
  if (path == NULL) return;
  const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) return;
  char text[32];
  const int length = snprintf(text, sizeof text, "%ld\n", atomic_load(&requests));
  if (length > 0) {
    const ssize_t written = write(file, text, (size_t)length);
    (void)written;
  }
  close(file);
}
