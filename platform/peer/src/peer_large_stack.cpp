// A thread with a stack of a chosen size (std::thread takes the system's default).
#include "peer_large_stack.h"

#include <pthread.h>

#include <exception>

namespace {

// The thread's attributes, destroyed with the object.
class ThreadAttributes {
 public:
  // made_ keeps the outcome of the initialisation, so attributes that were never set up are
  // neither changed nor destroyed.
  ThreadAttributes() : made_(pthread_attr_init(&attributes_) == 0) {}
  ~ThreadAttributes() {
    if (made_) pthread_attr_destroy(&attributes_);
  }
  // A copy would destroy the same attributes a second time.
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;

  bool WithStack(size_t bytes) {
    return made_ && pthread_attr_setstacksize(&attributes_, bytes) == 0;
  }
  const pthread_attr_t* Get() const { return &attributes_; }

 private:
  pthread_attr_t attributes_;
  bool made_;
};

// Lives on the caller's stack and only refers to the work; both stay valid because the caller
// joins the thread before it returns.
struct Job {
  const std::function<void()>& work;
  std::exception_ptr thrown;
};

void* RunJob(void* argument) {
  Job& job = *static_cast<Job*>(argument);
  try {
    job.work();
  } catch (...) {
    // An exception that left the thread's start function would terminate the program, so it is
    // kept for the caller.
    job.thrown = std::current_exception();
  }
  return nullptr;
}

}  // namespace

bool PeerRunWithStack(size_t bytes, const std::function<void()>& work) {
  ThreadAttributes attributes;
  if (!attributes.WithStack(bytes)) return false;
  Job job{work, nullptr};
  pthread_t thread;
  if (pthread_create(&thread, attributes.Get(), RunJob, &job) != 0) return false;
  pthread_join(thread, nullptr);
  // Read only after the join, when the thread can no longer write it.
  if (job.thrown) std::rethrow_exception(job.thrown);
  return true;
}
