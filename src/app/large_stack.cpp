#include "app/large_stack.h"

#include <pthread.h>

#include <cstdint>
#include <exception>

namespace korvane {

namespace {

struct StackTask {
  const std::function<void()>* task = nullptr;
  // An exception may not leave the thread's start routine: it would end the process.
  std::exception_ptr failure;
};

void* RunTask(void* data) {
  StackTask& stackTask = *static_cast<StackTask*>(data);
  try {
    (*stackTask.task)();
  } catch (...) {
    stackTask.failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

std::size_t StackBytesForDepth(std::size_t depth) {
  return kBaseStackBytes + depth * kStackBytesPerLevel;
}

bool RunWithStack(std::size_t stackBytes, const std::function<void()>& task) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  StackTask stackTask;
  stackTask.task = &task;
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                       pthread_create(&thread, &attributes, RunTask, &stackTask) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) return false;
  pthread_join(thread, nullptr);
  if (stackTask.failure) std::rethrow_exception(stackTask.failure);
  return true;
}

std::size_t RemainingStackBytes() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void* lowest = nullptr;
  std::size_t size = 0;
  const bool known = pthread_attr_getstack(&attributes, &lowest, &size) == 0;
  pthread_attr_destroy(&attributes);
  if (!known) return 0;
  // The stack grows down from here towards its lowest address.
  const volatile char here = 0;
  const auto current = reinterpret_cast<std::uintptr_t>(&here);
  const auto bottom = reinterpret_cast<std::uintptr_t>(lowest);
  return current > bottom ? current - bottom : 0;
}

}  // namespace korvane
