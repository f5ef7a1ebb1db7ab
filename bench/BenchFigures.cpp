/*
 * Reduces timings to medians, formats them as short texts and reports each finished figure twice:
 * as a tab-separated line and as the benchmark's label.
 */
#include "BenchFigures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void ReportFigure(benchmark::State& state, const CFigure& figure)
{
    const bool reported = figure.target == "reported";
    // A figure without a target reads "reported" or "FAILED", one with a target "met" or "MISSED".
    const std::string verdict = reported ? (figure.met ? "reported" : "FAILED") : figure.met ? "met" : "MISSED";
    std::string line = std::to_string(figure.row) + "\t" + figure.figure + "\t" + figure.measured + "\t" + figure.baseline + "\t" + figure.ratio +
                       "\t" + figure.target + "\t" + verdict + "\n";
    const char* path = std::getenv("VX380_BENCH_FIGURES");
    // An unset or empty variable, or a file that cannot be opened, sends the line to standard
    // error.
    FILE* out = path && *path ? std::fopen(path, "a") : nullptr;
    std::fputs(line.c_str(), out ? out : stderr);
    if (out)
        std::fclose(out);
    state.SetLabel(figure.ratio + " (" + verdict + ")");
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count averages the middle two: 1, 2, 4, 10 gives 3.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MedianRatio(const std::vector<double>& numerators, const std::vector<double>& denominators)
{
    std::vector<double> ratios;
    // Pairs whose denominator is not above 0 are left out, as are values without a partner.
    for (size_t i = 0; i < numerators.size() && i < denominators.size(); ++i)
        if (denominators[i] > 0)
            ratios.push_back(numerators[i] / denominators[i]);
    return Median(ratios);
}

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Duration(double ms)
{
    if (ms >= 10000)
        return Fixed(ms / 1000, 1) + " s";
    if (ms >= 1000)
        return Fixed(ms / 1000, 2) + " s";
    if (ms >= 100)
        return Fixed(ms, 0) + " ms";
    if (ms >= 1)
        return Fixed(ms, 1) + " ms";
    return Fixed(ms, 2) + " ms";
}
