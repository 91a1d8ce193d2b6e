// platform/Error.hpp — the exception the suite throws on misuse.
//
// Every partial operation that is called outside its domain throws
// `platform::Error` carrying its fixed message text, and, where the operation
// records one, the call site that asked for it. Expected failures are results
// (std::optional, Either), never exceptions.
//
//   try { Integer::quot(1, 0); } catch (const platform::Error& e) { e.text(); }  // "divide by zero"
//
// Thread-safety: immutable once thrown.
#pragma once

#include <platform_core/export.hpp>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Where a failing call was made from: function, module and source position.
struct CallSite {
  std::string function;
  std::string package;
  std::string module;
  std::string file;
  int line = 0;
  int column = 0;
  friend bool operator==(const CallSite&, const CallSite&) = default;
};

class PLATFORM_CORE_API Error : public std::exception {
 public:
  explicit Error(std::string text);
  Error(std::string text, CallSite site);
  ~Error() override;  // key function: keeps one type identity across libraries

  /// The fixed message text, exactly as the operation defines it.
  const std::string& text() const noexcept { return text_; }
  const std::optional<CallSite>& callSite() const noexcept { return site_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
  std::optional<CallSite> site_;
};

/// Throws `Error(text)`; for use in expressions.
[[noreturn]] PLATFORM_CORE_API void raise(std::string text);

/// The error of a record field asked of a constructor that lacks it:
/// throws `Error("No match in record selector " + field)`.
[[noreturn]] PLATFORM_CORE_API void recordSelectorError(std::string_view field);

}  // namespace platform
