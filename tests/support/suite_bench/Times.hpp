// suite_bench/Times.hpp — the console reporter behind every benchmark's ratio
// table. It prints what the console reporter prints and keeps each benchmark's
// CPU time per iteration: the median when the run is repeated
// (--benchmark_repetitions=n), the single run otherwise.
//
//   suite_bench::TimesReporter reporter;
//   benchmark::RunSpecifiedBenchmarks(&reporter);
//   if (auto r = reporter.ratio("parse/suite", "parse/peer")) std::printf("%.2f\n", *r);
//
// Not thread-safe: the benchmark library reports from one thread.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace suite_bench {

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  explicit TimesReporter(OutputOptions options = OO_Defaults) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const std::string name = r.run_name.str();
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name == "median") {
          times_[name] = r.GetAdjustedCPUTime();
          medians_.insert(name);
        }
      } else if (r.iterations > 0 && !medians_.count(name)) {
        times_[name] = r.GetAdjustedCPUTime();
      }
    }
  }

  /// Every benchmark that ran, by name, with its time per iteration.
  const std::map<std::string, double>& times() const noexcept { return times_; }
  /// Whether the times are medians of repetitions.
  bool medians() const noexcept { return !medians_.empty(); }

  /// The time per iteration of `name`, if it ran.
  std::optional<double> time(const std::string& name) const {
    const auto it = times_.find(name);
    if (it == times_.end()) return std::nullopt;
    return it->second;
  }
  /// time(suite) / time(peer), if both ran and the peer took time.
  std::optional<double> ratio(const std::string& suite, const std::string& peer) const {
    const auto s = time(suite), p = time(peer);
    if (!s || !p || *p <= 0) return std::nullopt;
    return *s / *p;
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace suite_bench
