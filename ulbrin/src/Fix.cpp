// The deep-walk stack segments of Data/Fix.hpp and the module's shared
// descriptors.
#include <Data/Fix.hpp>
#include <Data/Fix/Data.hpp>

#include <platform/Lazy.hpp>
#include <platform/Package.hpp>

#include <pthread.h>

#include <cstdint>
#include <exception>
#include <thread>

namespace Data::Fix::detail {
namespace {

// A walk may use this much of an ordinary thread's stack (counted from the
// frame of its first guarded step) before it moves on to a fresh segment.
constexpr std::size_t kFirstBudget = 256 * 1024;
// A fresh segment's size and the part of it a walk may use.
constexpr std::size_t kSegmentBytes = std::size_t(256) << 20;
constexpr std::size_t kSegmentBudget = kSegmentBytes - (std::size_t(8) << 20);

struct Hop {
  const std::function<void()>* body;
  std::exception_ptr error;
  // The segment's thread while it runs the body: the caller waits for it in
  // the platform's wait-for graph, so a deferred value the walk's outer part
  // is computing and its inner part asks for again is a "<<loop>>" there,
  // as it is when the whole walk runs on one thread.
  platform::detail::Runner runner;
};

void* runHop(void* p) {
  auto* hop = static_cast<Hop*>(p);
  hop->runner.store(std::this_thread::get_id(), std::memory_order_release);
  deepFloor = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - kSegmentBudget;
  try {
    (*hop->body)();
  } catch (...) {
    hop->error = std::current_exception();
  }
  hop->runner.store(std::thread::id{}, std::memory_order_release);
  return nullptr;
}

}  // namespace

__thread std::uintptr_t deepFloor = ~std::uintptr_t(0);

bool stackLow() noexcept {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (deepFloor == ~std::uintptr_t(0)) {
    // The thread's first guarded step: it may use kFirstBudget from here.
    deepFloor = here - kFirstBudget;
    return false;
  }
  return here <= deepFloor;
}

void onFreshSegment(const std::function<void()>& body) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kSegmentBytes);
  Hop hop{&body, nullptr, {}};
  // Registered before the thread starts (its runner still empty), so no
  // wait of the segment's thread can come before this thread's wait for it.
  platform::detail::beginWait(hop.runner);
  pthread_t t;
  int rc = pthread_create(&t, &attr, &runHop, &hop);
  pthread_attr_destroy(&attr);
  if (rc == 0) pthread_join(t, nullptr);
  platform::detail::endWait();
  if (rc != 0) throw platform::Error("Data.Fix: no stack segment for a deep walk could be started");
  if (hop.error) std::rethrow_exception(hop.error);
}

bool isFixName(const std::u32string_view text) noexcept { return text == U"Fix"; }

}  // namespace Data::Fix::detail

namespace Data::Fix {

const TypeConInfo& typeCon(TypeCon c) {
  static const std::string pkg = platform::packageIdentifier("ulbrin", "0.1.0.0");
  static const platform::data::TyConRecord records[] = {
      {pkg, "Data.Fix", "Fix", 1}, {pkg, "Data.Fix", "'Fix", 1}, {pkg, "Data.Fix", "Mu", 1},
      {pkg, "Data.Fix", "Nu", 1},  {pkg, "Data.Fix", "'Nu", 2}};
  static const TypeConInfo infos[] = {
      {&records[0], "(Type -> Type) -> Type", 0},
      {&records[1], "f (Fix f) -> Fix f", 1},
      {&records[2], "(Type -> Type) -> Type", 0},
      {&records[3], "(Type -> Type) -> Type", 0},
      {&records[4], "(a -> f a) -> a -> Nu f", 2}};
  return infos[static_cast<int>(c)];
}

platform::data::DataType fixDataType() {
  static const platform::data::DataType dt =
      platform::data::mkDataType("Data.Fix.Fix", {platform::data::ConstrSpec{"Fix", {"unFix"}}});
  return dt;
}

platform::generic::DatatypeInfo fixDatatypeInfo() {
  static const std::string pkg = platform::packageIdentifier("ulbrin", "0.1.0.0");
  return platform::generic::DatatypeInfo{"Fix", "Data.Fix", pkg, true};
}

platform::data::TypeRep detail::withoutLastArg(const platform::data::TypeRep& t) {
  platform::data::TypeRep r = platform::data::mkTrCon(*t.tyCon());
  const auto& args = t.args();
  for (std::size_t i = 0; i + 1 < args.size(); ++i) r = platform::data::mkTrApp(r, args[i]);
  return r;
}

}  // namespace Data::Fix
