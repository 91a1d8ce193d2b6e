#include "LargeStack.hpp"

#include <platform/Error.hpp>

#include <pthread.h>

#include <exception>

namespace Text::Regex::ZOVI::detail {

namespace {

// Enough for the deepest rewritten tree the parser lets through, with the
// larger frames of an instrumented build. The stack is address space only:
// pages are used as the walk reaches them.
constexpr std::size_t kStackBytes = std::size_t{1} << 30;

thread_local bool onLarge = false;

struct Job {
  const std::function<void()>* body;
  std::exception_ptr failure;
};

void* run(void* p) {
  auto* job = static_cast<Job*>(p);
  onLarge = true;
  try {
    (*job->body)();
  } catch (...) {
    job->failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

void onLargeStack(const std::function<void()>& body) {
  if (onLarge) {
    body();
    return;
  }
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kStackBytes);
  Job job{&body, nullptr};
  pthread_t t;
  const int rc = pthread_create(&t, &attr, run, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) platform::raise("Text.Regex.ZOVI: no thread could be started for compiling a large pattern");
  pthread_join(t, nullptr);
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace Text::Regex::ZOVI::detail
