/*
 * Keeps quadratic forms as parallel arrays of terms, grouped into rows by offsets. Terms are
 * appended with add, which only orders the pair; end_part then has normalise sort and merge the
 * tail that no part holds yet. Evaluation and the shape check read a range of terms without
 * changing it.
 */
#include "mipshell/model/quadratic.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace mipshell {

void QuadraticTerms::add(int i, int j, double coefficient) {
  if (j < i) std::swap(i, j);
  first.push_back(i);
  second.push_back(j);
  value.push_back(coefficient);
}

void QuadraticTerms::normalise(std::size_t from) {
  const std::size_t count = value.size() - from;
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), from);
  std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return first[a] != first[b] ? first[a] < first[b] : second[a] < second[b];
  });
  std::vector<int> sorted_first, sorted_second;
  std::vector<double> sorted_value;
  for (const std::size_t k : order) {
    // Sorting puts equal pairs side by side, so comparing with the last kept term is enough: (0,
    // 1) with 2 and (0, 1) with 3 become one term with 5.
    if (!sorted_value.empty() && sorted_first.back() == first[k] &&
        sorted_second.back() == second[k]) {
      sorted_value.back() += value[k];
      continue;
    }
    sorted_first.push_back(first[k]);
    sorted_second.push_back(second[k]);
    sorted_value.push_back(value[k]);
  }
  first.resize(from);
  second.resize(from);
  value.resize(from);
  for (std::size_t k = 0; k < sorted_value.size(); ++k) {
    // Tested after the summing, so that 2 and -2 on one pair drop out too.
    if (sorted_value[k] == 0) continue;
    first.push_back(sorted_first[k]);
    second.push_back(sorted_second[k]);
    value.push_back(sorted_value[k]);
  }
}

void QuadraticTerms::clear() {
  first.clear();
  second.clear();
  value.clear();
}

double quadratic_value(const QuadraticTerms& terms, std::size_t begin, std::size_t end,
                       const std::vector<double>& x) {
  double sum = 0;
  for (std::size_t k = begin; k < end; ++k) {
    sum += terms.value[k] * x[static_cast<std::size_t>(terms.first[k])] *
           x[static_cast<std::size_t>(terms.second[k])];
  }
  return sum;
}

int QuadraticRows::part_of(int model_row) const {
  // The binary search relies on end_part being called with increasing model rows.
  const auto found = std::lower_bound(row.begin(), row.end(), model_row);
  if (found == row.end() || *found != model_row) return -1;
  return static_cast<int>(found - row.begin());
}

void QuadraticRows::end_part(int model_row) {
  const std::size_t from = start.back();
  terms.normalise(from);
  // Nothing survived, so the row gets no part and part_of gives -1 for it.
  if (terms.size() == from) return;
  row.push_back(model_row);
  start.push_back(terms.size());
}

void QuadraticRows::clear() {
  row.clear();
  // The leading 0 must stay: end_part reads start.back() even before the first part.
  start.assign(1, 0);
  terms.clear();
}

std::string quadratic_terms_fault(const QuadraticTerms& terms, std::size_t begin, std::size_t end,
                                  int columns) {
  // Comes first because the loop indexes all three arrays up to end.
  if (terms.first.size() != terms.value.size() || terms.second.size() != terms.value.size() ||
      begin > end || end > terms.value.size()) {
    return "its arrays differ in length";
  }
  for (std::size_t k = begin; k < end; ++k) {
    const int i = terms.first[k], j = terms.second[k];
    if (i < 0 || j < 0 || i >= columns || j >= columns) {
      return "a term names a column outside the model";
    }
    if (i > j) return "a term names its columns in the wrong order";
    // The >= also catches a repeated pair. The term at begin is not compared with its predecessor,
    // which may belong to another row.
    if (k > begin &&
        (terms.first[k - 1] > i || (terms.first[k - 1] == i && terms.second[k - 1] >= j))) {
      return "its terms are out of order";
    }
    if (!std::isfinite(terms.value[k])) return "a coefficient is not finite";
  }
  return "";
}

}  // namespace mipshell
