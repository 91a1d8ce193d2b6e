// platform/Error.hpp — the exception the suite throws on misuse.
//
// Every partial operation that is called outside its domain throws
// `platform::Error` carrying its fixed message text, and, where the operation
// records one, its call stack: a list of entries, the innermost first, each a
// function name with the source position of its call (package, module, file,
// start and end line and column). Expected failures are results
// (std::optional, Either), never exceptions.
//
// An operation that reports its caller's stack takes it as a defaulted last
// parameter and raises with its own entry pushed on top; a frozen stack is
// passed on unchanged, without the entry:
//
//   Elem head(const Stream& s, const platform::CallStack& caller = {}) {
//     ...
//     platform::raise("empty stream", {"error", "pkg", "Data.Stream", "src/Data/Stream", 274, 27, 274, 32}, caller);
//   }
//   try { Integer::quot(1, 0); } catch (const platform::Error& e) { e.text(); }  // "divide by zero"
//
// Thread-safety: call stacks and errors are immutable values.
#pragma once

#include <platform_core/export.hpp>

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// One call-stack entry: the function called, and where the call is: package,
/// module, file, and the start (`line`, `column`) and end of the call's text.
/// An end left at 0 is unknown.
struct CallSite {
  CallSite() = default;
  CallSite(std::string fn, std::string pkg, std::string mod, std::string path, int ln, int col, int endLn = 0,
           int endCol = 0)
      : function(std::move(fn)), package(std::move(pkg)), module(std::move(mod)), file(std::move(path)), line(ln),
        column(col), endLine(endLn), endColumn(endCol) {}

  std::string function;
  std::string package;
  std::string module;
  std::string file;
  int line = 0;
  int column = 0;
  int endLine = 0;
  int endColumn = 0;
  friend bool operator==(const CallSite&, const CallSite&) = default;
};

/// A call stack: entries innermost first, and whether it is frozen.
class PLATFORM_CORE_API CallStack {
 public:
  /// The empty stack.
  CallStack() = default;
  /// A stack of these entries, innermost first.
  static CallStack fromCallSiteList(std::vector<CallSite> entries);
  /// `site` on top of this stack; a frozen stack comes back unchanged.
  CallStack push(CallSite site) const;
  /// The same entries, frozen: nothing is pushed on it any more.
  CallStack freeze() const;
  bool frozen() const noexcept { return frozen_; }
  /// The entries, innermost first.
  const std::vector<CallSite>& entries() const noexcept { return entries_; }
  bool empty() const noexcept { return entries_.empty(); }
  friend bool operator==(const CallStack&, const CallStack&) = default;

 private:
  std::vector<CallSite> entries_;
  bool frozen_ = false;
};

/// The stack as text, one line per entry, innermost first:
/// "  error, called at src/Data/Stream:274:27 in pkg:Data.Stream".
PLATFORM_CORE_API std::string prettyCallStack(const CallStack& stack);

class PLATFORM_CORE_API Error : public std::exception {
 public:
  explicit Error(std::string text);
  /// With a stack of the one entry `site`.
  Error(std::string text, CallSite site);
  Error(std::string text, CallStack stack);
  ~Error() override;  // key function: keeps one type identity across libraries

  /// The fixed message text, exactly as the operation defines it.
  const std::string& text() const noexcept { return text_; }
  /// The innermost entry of the call stack, if there is one.
  const std::optional<CallSite>& callSite() const noexcept { return site_; }
  const CallStack& callStack() const noexcept { return stack_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
  std::optional<CallSite> site_;
  CallStack stack_;
};

/// Throws `Error(text)`; for use in expressions.
[[noreturn]] PLATFORM_CORE_API void raise(std::string text);
/// Throws `Error(text, caller.push(site))`: the caller's stack with `site` on
/// top, or the caller's frozen stack as it is.
[[noreturn]] PLATFORM_CORE_API void raise(std::string text, CallSite site, const CallStack& caller = {});

/// The error of a record field asked of a constructor that lacks it:
/// throws `Error("No match in record selector " + field)`.
[[noreturn]] PLATFORM_CORE_API void recordSelectorError(std::string_view field);

}  // namespace platform
