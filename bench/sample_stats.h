// Order statistics of a set of timings: the median is what the benchmarks
// report, because a few runs disturbed by the rest of the machine move it
// far less than they move the mean.
#pragma once

#include <vector>

namespace mrd_bench {

struct Summary {
  double median = 0;
  double min = 0;
  double max = 0;
};

// The median of `samples` (the mean of the two middle ones for an even
// count). Throws std::invalid_argument when `samples` is empty.
double median(std::vector<double> samples);

// Median, smallest and largest of `samples`. Throws std::invalid_argument
// when `samples` is empty.
Summary summarize(const std::vector<double>& samples);

// The median of a[i] / b[i] over all pairs. Throws std::invalid_argument when
// the two have different lengths or are empty.
double median_ratio(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace mrd_bench
