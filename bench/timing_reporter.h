// The console report of a benchmark program that also keeps each benchmark's time (the
// median when repeated, else its one run), so the program can print its ratios at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

class TimingReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that a report written to a file stays plain text.
  TimingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && !medians_.count(name)))
        time_[name] = run.GetAdjustedRealTime();
      if (median) medians_.insert(name);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints "<label> = <numerator / denominator><suffix>" when both benchmarks ran.
  void printRatio(const char* label, const std::string& numerator, const std::string& denominator,
                  const char* suffix = "") const {
    auto top = time_.find(numerator), bottom = time_.find(denominator);
    if (top == time_.end() || bottom == time_.end() || bottom->second <= 0) return;
    std::printf("%s = %.3f%s\n", label, top->second / bottom->second, suffix);
  }

 private:
  std::map<std::string, double> time_;
  std::set<std::string> medians_;
};
