// Test helper: runs a body on a thread with a small stack, so that a test
// shows an operation that would recurse once per element.
#pragma once

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace suite_test {

/// Runs body to its end on a new thread whose stack is 256 KiB.
inline void onSmallStack(const std::function<void()>& body) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t t;
  auto fn = +[](void* f) -> void* {
    (*static_cast<const std::function<void()>*>(f))();
    return nullptr;
  };
  if (pthread_create(&t, &attr, fn, const_cast<std::function<void()>*>(&body)) != 0) {
    std::fputs("onSmallStack: no thread could be started\n", stderr);
    std::abort();
  }
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace suite_test
