#pragma once
// The figures of the performance goals, each measured beside its baseline
// in the same run. Every figure is one line of the file VX380_BENCH_FIGURES
// names (appended, tab-separated: row, figure, measured, baseline, ratio,
// target, verdict), which scripts/bench.sh turns into one table; without
// the variable the line goes to standard error.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

struct CFigure {
    int row = 0;           // the figure's place in the table of goals
    std::string figure;    // what was measured
    std::string measured;  // "93 ms (113 MB/s)"
    std::string baseline;  // what it stands beside: "awk 25 ms"
    std::string ratio;     // the ratio the target is about: "list/awk 3.7"
    std::string target;    // "≤ 10", or "reported" for a figure without one
    bool met = false;      // the target is met (reported: it was measured)
};

// Writes the figure and puts its verdict into the benchmark's label.
void ReportFigure(benchmark::State& state, const CFigure& figure);

// The median of the values (0 for none).
double Median(std::vector<double> values);
// The median of the ratios of pairs measured one after the other: a load
// that comes and goes changes both of a pair alike.
double MedianRatio(const std::vector<double>& numerators, const std::vector<double>& denominators);

// A number with `decimals` places.
std::string Fixed(double value, int decimals);
// Milliseconds as "850 ms", "12.4 ms", "0.21 ms" or "21.7 s".
std::string Duration(double ms);
