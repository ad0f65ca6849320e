/*
 * Computes medians by partial selection instead of a full sort; the summary and the pairwise ratio
 * both rely on the same function, which reorders its own by-value copy.
 */
#include "sample_stats.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace mrd_bench {

double median(std::vector<double> samples) {
  if (samples.empty()) throw std::invalid_argument("median: no samples");
  const std::size_t middle = samples.size() / 2;
  std::nth_element(samples.begin(), samples.begin() + middle, samples.end());
  const double upper = samples[middle];
  if (samples.size() % 2 == 1) return upper;
  // nth_element leaves nothing larger than upper before middle, so the lower middle value is the
  // largest one there: for 4, 1, 3, 2 upper is 3, lower is 2 and the result 2.5.
  const double lower = *std::max_element(samples.begin(), samples.begin() + middle);
  return (lower + upper) / 2;
}

Summary summarize(const std::vector<double>& samples) {
  if (samples.empty()) throw std::invalid_argument("summarize: no samples");
  const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
  return {median(samples), *low, *high};
}

double median_ratio(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size() || a.empty()) {
    throw std::invalid_argument("median_ratio: needs two equal, non-empty sets of samples");
  }
  std::vector<double> ratios;
  ratios.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) ratios.push_back(a[i] / b[i]);
  return median(std::move(ratios));
}

}  // namespace mrd_bench
