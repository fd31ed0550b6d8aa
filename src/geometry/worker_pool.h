// Threads started once, the first time work asks for them, and shared by every stage of every
// conversion after it. Starting and ending threads for each stage cost hundreds of threads a
// run, each with a fresh clipper to fill and allocator arenas to grow again; the pool's
// threads keep theirs.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace korvane {

class WorkerPool {
 public:
  // The process's one pool. Its threads wait, taking no processor time, between jobs.
  static WorkerPool& Shared();

  WorkerPool() = default;
  // Wakes the waiting threads and joins them; every job has returned by then.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Calls work() on the calling thread and on up to `helpers` threads of the pool, each
  // taking it up as it comes free, and returns once every call has returned. A helper that
  // comes free after the calling thread's own call has returned no longer takes it up, so the
  // work must share itself out (each call takes what is left) rather than count on a number of
  // calls. A pool that cannot start as many threads as asked for (no memory, no threads to be
  // had) helps with the ones it has; with none the calling thread does it all. The first
  // exception of any call is raised again here.
  //
  // Work may call Run again, or start a BesideTask: a nested job is served by threads that
  // are free and never waited for by threads that are not, so a busy pool only leaves the
  // calling thread more to do.
  void Run(unsigned helpers, const std::function<void()>& work);

  // Threads started so far.
  std::size_t ThreadCount();

  // The calling thread's place among the threads of the process's pool, counted from 0 in the
  // order they were started; -1 on any other thread.
  static int ThreadIndex();

  // One piece of work handed to the pool, on the stack of the one who waits for it.
  struct Job {
    const std::function<void()>* work = nullptr;
    unsigned wanted = 0;   // helpers it may still take
    unsigned running = 0;  // helpers inside work() now
    std::exception_ptr failure;
    std::condition_variable finished;
    Job* next = nullptr;
  };
  // Lists the job for up to job.wanted helpers, starting threads up to that many.
  void Post(Job& job);
  // Unlists the job and returns how many helpers it had not yet taken; then waits for the
  // helpers inside it to return.
  unsigned Withdraw(Job& job);

 private:
  void StartThreads(std::size_t count);
  void Serve();

  std::mutex lock_;
  std::condition_variable jobListed_;
  // Oldest first, so a task started beside other work is taken up before that work's helpers.
  Job* open_ = nullptr;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// A task run on a thread of the pool beside the starting thread's own work, or by the
// starting thread when it waits and no thread has taken the task up by then (every thread
// busy, or none to be had): it is always done once Wait returns.
class BesideTask {
 public:
  explicit BesideTask(std::function<void()> task);
  // Waits, dropping a failure the task raised.
  ~BesideTask();
  BesideTask(const BesideTask&) = delete;
  BesideTask& operator=(const BesideTask&) = delete;

  // Returns once the task is done, raising its exception if it raised one. Once only.
  void Wait();

 private:
  std::function<void()> task_;
  WorkerPool::Job job_;
  bool waited_ = false;
};

}  // namespace korvane
