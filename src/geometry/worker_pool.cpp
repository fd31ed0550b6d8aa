#include "geometry/worker_pool.h"

#include <utility>

namespace korvane {

namespace {

thread_local int tThreadIndex = -1;

}  // namespace

WorkerPool& WorkerPool::Shared() {
  // Built without the heap, so that a pool that cannot have a thread still runs the work.
  static WorkerPool pool;
  return pool;
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
  }
  jobListed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::size_t WorkerPool::ThreadCount() {
  const std::lock_guard<std::mutex> guard(lock_);
  return threads_.size();
}

// Called with the lock held. Stops at the first thread that cannot be had; the ones there are
// serve on.
void WorkerPool::StartThreads(std::size_t count) {
  try {
    threads_.reserve(count);
    while (threads_.size() < count) {
      const int index = static_cast<int>(threads_.size());
      threads_.emplace_back([this, index] {
        tThreadIndex = index;
        Serve();
      });
    }
  } catch (const std::exception&) {
  }
}

int WorkerPool::ThreadIndex() {
  return tThreadIndex;
}

void WorkerPool::Post(Job& job) {
  std::size_t threads = 0;
  {
    const std::lock_guard<std::mutex> guard(lock_);
    if (threads_.size() < job.wanted) StartThreads(job.wanted);
    threads = threads_.size();
    if (threads == 0) return;
    Job** last = &open_;
    while (*last != nullptr) last = &(*last)->next;
    *last = &job;
  }
  if (job.wanted >= threads) {
    jobListed_.notify_all();
  } else {
    for (unsigned k = 0; k < job.wanted; ++k) jobListed_.notify_one();
  }
}

unsigned WorkerPool::Withdraw(Job& job) {
  std::unique_lock<std::mutex> guard(lock_);
  for (Job** link = &open_; *link != nullptr; link = &(*link)->next)
    if (*link == &job) {
      *link = job.next;
      break;
    }
  const unsigned untaken = job.wanted;
  job.wanted = 0;
  job.finished.wait(guard, [&job] { return job.running == 0; });
  return untaken;
}

void WorkerPool::Serve() {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    jobListed_.wait(guard, [this] { return stopping_ || open_ != nullptr; });
    if (stopping_) return;
    Job& job = *open_;
    ++job.running;
    if (--job.wanted == 0) open_ = job.next;
    guard.unlock();
    std::exception_ptr failure;
    try {
      (*job.work)();
    } catch (...) {
      failure = std::current_exception();
    }
    guard.lock();
    if (failure && !job.failure) job.failure = failure;
    // The job lives on its waiter's stack: once running is 0 under the lock, the waiter may
    // return, so nothing of it is touched after this.
    if (--job.running == 0) job.finished.notify_one();
  }
}

void WorkerPool::Run(unsigned helpers, const std::function<void()>& work) {
  if (helpers == 0) return work();
  Job job;
  job.work = &work;
  job.wanted = helpers;
  Post(job);
  std::exception_ptr failure;
  try {
    work();
  } catch (...) {
    failure = std::current_exception();
  }
  Withdraw(job);
  if (failure) std::rethrow_exception(failure);
  if (job.failure) std::rethrow_exception(job.failure);
}

BesideTask::BesideTask(std::function<void()> task) : task_(std::move(task)) {
  job_.work = &task_;
  job_.wanted = 1;
  WorkerPool::Shared().Post(job_);
}

BesideTask::~BesideTask() {
  try {
    Wait();
  } catch (...) {
  }
}

void BesideTask::Wait() {
  if (waited_) return;
  waited_ = true;
  if (WorkerPool::Shared().Withdraw(job_) > 0) task_();
  if (job_.failure) std::rethrow_exception(job_.failure);
}

}  // namespace korvane
