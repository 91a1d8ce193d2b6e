// The deep-walk stack segments of Data/Fix.hpp and the module's shared
// descriptors.
#include <Data/Fix.hpp>
#include <Data/Fix/Data.hpp>

#include <platform/Error.hpp>
#include <platform/Package.hpp>

#include <sys/mman.h>
#include <ucontext.h>

#include <cstdint>
#include <exception>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ULBRIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ULBRIN_ASAN 1
#endif
#endif
#ifdef ULBRIN_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif
#if defined(__SANITIZE_THREAD__)
#define ULBRIN_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ULBRIN_TSAN 1
#endif
#endif
#ifdef ULBRIN_TSAN
#include <sanitizer/tsan_interface.h>
// Not instrumented by the thread sanitizer: a segment's first frame never
// returns, and its entry would be counted again on every run of the segment.
// (clang still counts the entries of a function that is only excluded.)
#if defined(__has_attribute) && __has_attribute(disable_sanitizer_instrumentation)
#define ULBRIN_NO_TSAN __attribute__((disable_sanitizer_instrumentation))
#else
#define ULBRIN_NO_TSAN __attribute__((no_sanitize("thread")))
#endif
#else
#define ULBRIN_NO_TSAN
#endif

namespace Data::Fix::detail {
namespace {

// A walk may use this much of an ordinary thread's stack (counted from the
// frame of its first guarded step) before it moves on to a segment.
constexpr std::size_t kFirstBudget = 256 * 1024;
// A segment's size, the inaccessible guard at its low end, and the part
// above the guard a walk leaves free for the step that finds the segment
// used up (its own frames and whatever it calls). Segments stay below the
// size past which the address sanitizer no longer clears a stack that an
// exception leaves. Under the thread sanitizer, which keeps a stack of its
// own per segment (a fiber) that holds at most 65,535 calls, a segment's
// usable 960 KiB hold at most 61,440 calls (a call takes 16 bytes at
// least), and a walk uses 512 KiB of it.
#ifdef ULBRIN_TSAN
constexpr std::size_t kSegmentBytes = std::size_t(1) << 20;
constexpr std::size_t kSegmentReserve = std::size_t(448) << 10;
#else
constexpr std::size_t kSegmentBytes = std::size_t(64) << 20;
constexpr std::size_t kSegmentReserve = std::size_t(8) << 20;
#endif
constexpr std::size_t kGuardBytes = std::size_t(64) << 10;

// The segments of this thread, mapped on first need and kept for its later
// walks (a walk in use of k segments runs on the first k), so that a walk
// maps nothing and, once the thread has gone as deep before, touches no
// fresh page. Under the thread sanitizer each segment also has a fiber of
// its own, switched to and from with the stack, so that the sanitizer
// keeps the calls made on a segment apart from the caller's.
struct Segments {
  std::vector<char*> stacks;
#ifdef ULBRIN_TSAN
  std::vector<void*> fibers;
#endif
  std::size_t inUse = 0;
  Segments() = default;
  Segments(const Segments&) = delete;
  Segments& operator=(const Segments&) = delete;
  ~Segments() {
    for (char* s : stacks) {
#ifdef ULBRIN_ASAN
      __asan_unpoison_memory_region(s + kGuardBytes, kSegmentBytes - kGuardBytes);
#endif
      munmap(s, kSegmentBytes);
    }
#ifdef ULBRIN_TSAN
    for (void* f : fibers) __tsan_destroy_fiber(f);
#endif
  }
  char* next() {
    if (inUse == stacks.size()) {
      void* m = mmap(nullptr, kSegmentBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                     -1, 0);
      if (m == MAP_FAILED) throw platform::Error("Data.Fix: no stack segment for a deep walk could be mapped");
      char* base = static_cast<char*>(m);
      mprotect(base, kGuardBytes, PROT_NONE);
      // In large pages where the system offers them: a thread's first deep
      // walk then takes a few dozen page faults, not one per 4 KiB.
      madvise(base, kSegmentBytes, MADV_HUGEPAGE);
      stacks.push_back(base);
#ifdef ULBRIN_TSAN
      fibers.push_back(__tsan_create_fiber(0));
#endif
    }
    return stacks[inUse];
  }
};
thread_local Segments segments;

// Switching stacks. On x86-64 (without control-flow shadow stacks) a few
// instructions of this file's own, which save only what a call must keep
// and make no system call; elsewhere the C library's contexts.
#if defined(__x86_64__) && !defined(__CET__)
#define ULBRIN_OWN_SWITCH 1
// Saves the callee-saved registers and the floating-point control words on
// this stack, stores the stack pointer at *from, and resumes the stack
// saved at `to` as the same function's return there.
extern "C" void ulbrinFixSwitch(void** from, void* to);
asm(R"(
  .text
  .p2align 4
  .globl ulbrinFixSwitch
  .hidden ulbrinFixSwitch
  .type ulbrinFixSwitch,@function
ulbrinFixSwitch:
  .cfi_startproc
  pushq %rbp
  pushq %rbx
  pushq %r12
  pushq %r13
  pushq %r14
  pushq %r15
  subq $16, %rsp
  stmxcsr 8(%rsp)
  fnstcw (%rsp)
  movq %rsp, (%rdi)
  movq %rsi, %rsp
  fldcw (%rsp)
  ldmxcsr 8(%rsp)
  addq $16, %rsp
  popq %r15
  popq %r14
  popq %r13
  popq %r12
  popq %rbx
  popq %rbp
  ret
  .cfi_endproc
  .size ulbrinFixSwitch, .-ulbrinFixSwitch
)");
#endif

// One move of a walk onto a segment: the body, how it ended, and how to
// switch between the two stacks.
struct Hop {
  const std::function<void()>* body;
  std::exception_ptr error;
  char* low;  // the segment's usable part, from here to low + size
  std::size_t size;
#ifdef ULBRIN_OWN_SWITCH
  void* callerSp = nullptr;
  void* segmentSp = nullptr;
#else
  ucontext_t caller;
  ucontext_t onSegment;
#endif
#ifdef ULBRIN_ASAN
  void* callerFakeStack = nullptr;
  const void* callerBottom = nullptr;
  std::size_t callerSize = 0;
#endif
#ifdef ULBRIN_TSAN
  void* callerFiber = nullptr;
  void* segmentFiber = nullptr;
#endif
};
thread_local Hop* currentHop = nullptr;

[[noreturn]] ULBRIN_NO_TSAN void runHop() {
  Hop* hop = currentHop;
#ifdef ULBRIN_ASAN
  __sanitizer_finish_switch_fiber(nullptr, &hop->callerBottom, &hop->callerSize);
#endif
  deepFloor = reinterpret_cast<std::uintptr_t>(hop->low) + kSegmentReserve;
  deepPrefetchBelow = reinterpret_cast<std::uintptr_t>(hop->low) + hop->size - 4096;
  try {
    (*hop->body)();
  } catch (...) {
    hop->error = std::current_exception();
  }
#ifdef ULBRIN_ASAN
  // This run of the segment ends here: its frames are dropped.
  __sanitizer_start_switch_fiber(nullptr, hop->callerBottom, hop->callerSize);
#endif
#ifdef ULBRIN_TSAN
  // Back to the caller's fiber; what the walk did happens before what
  // the caller does next.
  __tsan_switch_to_fiber(hop->callerFiber, 0);
#endif
#ifdef ULBRIN_OWN_SWITCH
  void* dropped;
  ulbrinFixSwitch(&dropped, hop->callerSp);
#else
  setcontext(&hop->caller);
#endif
  __builtin_unreachable();
}

// Starts hop's run on its segment and comes back when it has ended.
void runOnSegment(Hop& hop) {
#ifdef ULBRIN_OWN_SWITCH
  // The segment's first frame, as ulbrinFixSwitch leaves one: the control
  // words, six registers (a null frame pointer ends a walk up the frames),
  // runHop as the return address and a null one above it.
  auto* top = reinterpret_cast<std::uintptr_t*>(
      (reinterpret_cast<std::uintptr_t>(hop.low) + hop.size) & ~std::uintptr_t(15));
  std::uintptr_t* sp = top - 10;
#ifdef ULBRIN_ASAN
  // The frames the last run of this segment left without returning.
  __asan_unpoison_memory_region(reinterpret_cast<char*>(top) - kGuardBytes, kGuardBytes);
#endif
  std::uint16_t fpcw;
  std::uint32_t mxcsr;
  asm volatile("fnstcw %0" : "=m"(fpcw));
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  sp[0] = fpcw;
  sp[1] = mxcsr;
  for (int i = 2; i < 8; ++i) sp[i] = 0;
  sp[8] = reinterpret_cast<std::uintptr_t>(&runHop);
  sp[9] = 0;
  hop.segmentSp = sp;
#ifdef ULBRIN_ASAN
  __sanitizer_start_switch_fiber(&hop.callerFakeStack, hop.low, hop.size);
#endif
#ifdef ULBRIN_TSAN
  hop.callerFiber = __tsan_get_current_fiber();
  __tsan_switch_to_fiber(hop.segmentFiber, 0);
#endif
  ulbrinFixSwitch(&hop.callerSp, hop.segmentSp);
#else
  if (getcontext(&hop.onSegment) != 0) throw platform::Error("Data.Fix: no stack segment for a deep walk could be started");
  hop.onSegment.uc_stack.ss_sp = hop.low;
  hop.onSegment.uc_stack.ss_size = hop.size;
  hop.onSegment.uc_link = nullptr;
  makecontext(&hop.onSegment, &runHop, 0);
#ifdef ULBRIN_ASAN
  __sanitizer_start_switch_fiber(&hop.callerFakeStack, hop.low, hop.size);
#endif
#ifdef ULBRIN_TSAN
  hop.callerFiber = __tsan_get_current_fiber();
  __tsan_switch_to_fiber(hop.segmentFiber, 0);
#endif
  swapcontext(&hop.caller, &hop.onSegment);
#endif
#ifdef ULBRIN_ASAN
  __sanitizer_finish_switch_fiber(hop.callerFakeStack, nullptr, nullptr);
#endif
}

}  // namespace

__thread std::uintptr_t deepFloor = ~std::uintptr_t(0);
__thread std::uintptr_t deepPrefetchBelow = 0;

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
  Segments& segs = segments;
  char* base = segs.next();
  Hop hop{};
  hop.body = &body;
  hop.low = base + kGuardBytes;
  hop.size = kSegmentBytes - kGuardBytes;
#ifdef ULBRIN_TSAN
  hop.segmentFiber = segs.fibers[segs.inUse];
#endif
  Hop* const outer = currentHop;
  const std::uintptr_t floor = deepFloor, prefetchBelow = deepPrefetchBelow;
  currentHop = &hop;
  ++segs.inUse;
  runOnSegment(hop);
  --segs.inUse;
  currentHop = outer;
  deepFloor = floor;
  deepPrefetchBelow = prefetchBelow;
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
