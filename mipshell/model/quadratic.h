// The quadratic parts of a model: a quadratic form over the columns, for
// the objective, and one for each row that holds quadratic terms. Each is
// stored as its terms x_i * x_j with i <= j, each pair once, so that the
// form's value is the plain sum of its coefficients times the products;
// the symmetric matrix Q of x'Qx has Q_ii the term's coefficient and
// Q_ij = Q_ji half of it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace mipshell {

// The terms value[k] * x[first[k]] * x[second[k]], with first[k] <=
// second[k]; in increasing order of (first, second), each pair once and no
// coefficient 0 once normalised.
struct QuadraticTerms {
  std::vector<int> first;
  std::vector<int> second;
  std::vector<double> value;

  std::size_t size() const { return value.size(); }
  bool empty() const { return value.empty(); }

  // Appends the term coefficient * x_i * x_j, in either order of i and j.
  void add(int i, int j, double coefficient);
  // Sorts the terms from `from` on into the order above, summing the terms
  // of one pair and dropping those that are or sum to 0; the terms before
  // `from` stay as they are.
  void normalise(std::size_t from = 0);
  void clear();
};

// The value of the terms [begin, end) of `terms` at `x`.
double quadratic_value(const QuadraticTerms& terms, std::size_t begin, std::size_t end,
                       const std::vector<double>& x);

// The quadratic parts of rows: part k belongs to row row[k] and holds the
// terms start[k] to start[k + 1] - 1; rows in increasing order, each once.
struct QuadraticRows {
  std::vector<int> row;
  std::vector<std::size_t> start{0};
  QuadraticTerms terms;

  int size() const { return static_cast<int>(row.size()); }
  bool empty() const { return row.empty(); }
  std::size_t begin(int part) const { return start[static_cast<std::size_t>(part)]; }
  std::size_t end(int part) const { return start[static_cast<std::size_t>(part) + 1]; }

  // The part that belongs to `model_row`, or -1.
  int part_of(int model_row) const;
  // Closes the terms appended since the last part as the part of
  // `model_row`, normalised; a part left with no terms is dropped.
  void end_part(int model_row);
  void clear();
};

// What is wrong with the shape of `terms` [begin, end) over `columns`
// columns: a column index outside them, a pair out of order or twice, a
// length that differs between the arrays, or a coefficient that is not
// finite, in words; "" when nothing is.
std::string quadratic_terms_fault(const QuadraticTerms& terms, std::size_t begin, std::size_t end,
                                  int columns);

}  // namespace mipshell
