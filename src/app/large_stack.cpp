#include "app/large_stack.h"

#include <pthread.h>

namespace korvane {

namespace {

void* RunTask(void* task) {
  (*static_cast<const std::function<void()>*>(task))();
  return nullptr;
}

}  // namespace

void RunOnLargeStack(std::size_t stackBytes, const std::function<void()>& task) {
  pthread_attr_t attributes;
  pthread_t thread;
  bool started = false;
  if (pthread_attr_init(&attributes) == 0) {
    started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
              pthread_create(&thread, &attributes, RunTask,
                             const_cast<std::function<void()>*>(&task)) == 0;
    pthread_attr_destroy(&attributes);
  }
  if (started) {
    pthread_join(thread, nullptr);
    return;
  }
  task();
}

}  // namespace korvane
