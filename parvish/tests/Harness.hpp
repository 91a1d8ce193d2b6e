// Runs build steps on buffers of chosen sizes, to see what a step writes and
// how it signals.
#pragma once

#include <platform/Builder.hpp>
#include <platform/ByteString.hpp>
#include <platform/LazyByteString.hpp>

#include <string>
#include <vector>

namespace parvish_test {

struct StepResult {
  platform::BuildSignal::Kind kind;
  std::string written;        // bytes written from the start of the range
  std::int64_t minSize = 0;   // of a buffer-full signal
  platform::BuildStep next;   // the step to resume with
  std::string chunk;          // of an insert signal
};

/// Runs `step` on a fresh buffer with `room` free bytes.
inline StepResult runStep(const platform::BuildStep& step, std::int64_t room) {
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(room) + 1);
  const platform::BuildSignal sig = platform::runBuildStep(step, {buf.data(), buf.data() + room});
  StepResult r{sig.kind(), std::string(buf.begin(), buf.begin() + (sig.pos() - buf.data())), sig.minSize(),
               sig.next(), std::string(sig.chunk().view())};
  return r;
}
inline StepResult runOn(const platform::Builder& b, std::int64_t room) {
  return runStep(b.run(platform::finalBuildStep()), room);
}

inline std::string str(const platform::ByteString& s) { return std::string(s.view()); }
inline std::string str(const platform::LazyByteString& s) { return str(s.toStrict()); }
inline std::vector<std::int64_t> chunkSizes(const platform::LazyByteString& s) {
  std::vector<std::int64_t> out;
  for (const auto& c : s.toChunks()) out.push_back(c.length());
  return out;
}
inline std::string bytes(std::initializer_list<int> xs) {
  std::string s;
  for (int x : xs) s.push_back(static_cast<char>(x));
  return s;
}

}  // namespace parvish_test
