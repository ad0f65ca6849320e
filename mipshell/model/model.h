// The model the solver shell holds: an optimisation model as a file states
// it, in the shell's own terms and independent of any solver library. The
// readers fill it, the engines solve it, and everything the shell shows or
// writes about a model is said from it.
//
// Storage is flat: names one after another in one buffer, the coefficients
// of all rows in one compressed array. Bounds that do not exist are
// infinities (-kInfinity, +kInfinity); every finite number lies below
// kInfinity in magnitude.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mipshell/model/quadratic.h"

namespace mipshell {

// The value of a bound that does not exist.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

enum class ObjectiveSense : std::uint8_t { minimize, maximize };

// What values a column may take between its bounds. A semi-continuous column
// is 0 or lies within its bounds; a semi-integer one is 0 or an integer
// within them. A binary column is an integer one whose bounds lie within
// [0, 1].
enum class ColumnKind : std::uint8_t { continuous, integer, binary, semi_continuous, semi_integer };

// How a row bounds its activity: less_equal has only an upper bound,
// greater_equal only a lower one, equal both the same, ranged two different
// finite ones, and free none (a row that only carries names or figures).
enum class RowSense : std::uint8_t { less_equal, greater_equal, equal, ranged, free };

// The section of the file a row came from. Lazy constraints and user cuts
// must hold at every solution as any constraint does; they are kept apart
// so that a writer can put them back where they were.
enum class RowSection : std::uint8_t { constraints, lazy_constraints, user_cuts };

// Names stored once, one after another in one buffer. Names need not be
// unique; a list holds at most INT32_MAX of them.
class NameList {
 public:
  int size() const { return static_cast<int>(ends_.size()); }
  bool empty() const { return ends_.empty(); }

  // Name `i`, counted from 0; valid until the next add.
  std::string_view operator[](int i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[static_cast<std::size_t>(i) - 1];
    return std::string_view(text_).substr(begin, ends_[static_cast<std::size_t>(i)] - begin);
  }

  // Appends a name and returns its index.
  int add(std::string_view name);

  // Replaces name `i` (its length may change); costs time linear in the
  // length of the names after it, so meant for few replacements.
  void replace(int i, std::string_view name);

  void reserve(std::size_t names, std::size_t characters);
  void clear();

 private:
  std::string text_;
  std::vector<std::size_t> ends_;  // ends_[i]: the end of name i in text_
};

// Rows of sparse coefficients in compressed form: the entries of row i are
// those at positions start[i] to start[i + 1] - 1 of column and value.
struct SparseRows {
  std::vector<std::size_t> start{0};
  std::vector<int> column;
  std::vector<double> value;

  int size() const { return static_cast<int>(start.size()) - 1; }
  std::size_t entries() const { return column.size(); }
  std::size_t begin(int row) const { return start[static_cast<std::size_t>(row)]; }
  std::size_t end(int row) const { return start[static_cast<std::size_t>(row) + 1]; }

  // Appends one entry to the row being built; end_row() closes it.
  void add_entry(int col, double coefficient) {
    column.push_back(col);
    value.push_back(coefficient);
  }
  void end_row() { start.push_back(column.size()); }
  // Closes the row being built as end_row() does, without its entries whose
  // value is 0; the others keep their order.
  void end_row_dropping_zeros();
  void clear();
};

// Special ordered sets: type[k] is 1 or 2, and members holds set k's
// columns with their weights (in value), in the file's order.
struct SosSets {
  NameList names;
  std::vector<std::uint8_t> type;
  SparseRows members;

  int size() const { return names.size(); }
  void clear();
};

// Indicator constraints: when column column[k] (a binary) takes value[k]
// (0 or 1), the linear constraint of row k of rows, with sense[k]
// (less_equal, greater_equal or equal) and right-hand side rhs[k], must hold.
struct Indicators {
  NameList names;
  std::vector<int> column;
  std::vector<std::uint8_t> value;
  SparseRows rows;
  std::vector<RowSense> sense;
  std::vector<double> rhs;

  int size() const { return names.size(); }
  void clear();
};

// Where an objective stands among several: solved in order of priority,
// highest first; the objectives of one priority blended by their weights;
// each held, while the lower priorities are solved, within
// max(abstol, reltol * |optimum|) of the optimum its priority reached.
struct ObjectiveRank {
  int priority = 0;
  double weight = 1;
  double abstol = 0;
  double reltol = 0;
};

// An objective after the first of a model that has several: its name, rank,
// sparse terms (column[k] with coefficient value[k], each column once) and
// constant. It shares the model's sense.
struct Objective {
  std::string name;
  ObjectiveRank rank;
  std::vector<int> column;
  std::vector<double> value;
  double constant = 0;
};

// The kinds of general constraint: result = MAX or MIN of columns and a
// constant, ABS of a column, AND or OR of binary columns, the 1-norm or
// the infinity norm of columns, or a piecewise-linear function of a column.
enum class GeneralKind : std::uint8_t { max, min, abs, all, any, norm1, norm_inf, pwl };

// One general constraint: column `result` equals the function `kind` of
// `columns` (for MAX and MIN, and of `constant` where has_constant; for PWL
// of columns[0], through the points (point_x[k], point_y[k]), x in
// non-decreasing order, the first and last segments extended beyond them).
struct GeneralConstraint {
  std::string name;
  GeneralKind kind = GeneralKind::max;
  int result = 0;
  std::vector<int> columns;
  bool has_constant = false;
  double constant = 0;
  std::vector<double> point_x;
  std::vector<double> point_y;
  std::int64_t line = 0;  // of the file it was read from; 0 where none
};

struct Model {
  std::string file_name;  // as the user gave it

  // The objective: sense, name (empty when the file gives none), one
  // coefficient per column and a constant term.
  ObjectiveSense sense = ObjectiveSense::minimize;
  std::string objective_name;
  std::vector<double> objective;
  double objective_constant = 0;
  // The objective's quadratic terms, added to its linear ones (quadratic.h).
  QuadraticTerms objective_quadratic;

  // Several objectives: the first one's rank, and the objectives after it,
  // in the file's order; empty for a model of one objective, whose rank
  // then counts for nothing.
  ObjectiveRank objective_rank;
  std::vector<Objective> more_objectives;

  // Columns, in the order in which the file first names them.
  NameList column_names;
  std::vector<double> column_lower;
  std::vector<double> column_upper;
  std::vector<ColumnKind> column_kind;

  // Rows: row_lower[i] <= sum of rows.value * x[rows.column] <= row_upper[i],
  // with -kInfinity or kInfinity for a bound that row_sense[i] does not give
  // (an equality has both bounds equal). Every row has a
  // name; row_unnamed[i] tells that the file gave row i none and the reader
  // made its name.
  NameList row_names;
  SparseRows rows;
  std::vector<RowSense> row_sense;
  std::vector<double> row_lower;
  std::vector<double> row_upper;
  std::vector<bool> row_unnamed;
  std::vector<RowSection> row_section;

  // The quadratic terms of rows, each row's added to its linear terms in
  // its activity (quadratic.h).
  QuadraticRows quadratic_rows;

  // Special ordered sets: see SosSets.
  SosSets sos;

  // Indicator constraints: see Indicators.
  Indicators indicators;

  // General constraints, in the file's order: see GeneralConstraint.
  std::vector<GeneralConstraint> general_constraints;

  int column_count() const { return column_names.size(); }
  int row_count() const { return row_names.size(); }
  int sos_count() const { return sos.size(); }
  int indicator_count() const { return indicators.size(); }
  int objective_count() const { return 1 + static_cast<int>(more_objectives.size()); }
};

// What is wrong with the shape of set `k` of `m`: a type other than 1 or 2
// or a weight that is not finite; "" when nothing is.
std::string sos_set_fault(const Model& m, int k);

// What is wrong with the arrays of `m`: an array whose length is not the one
// its names give it, sparse rows out of compressed form, an index outside
// the columns, a kind, sense or section that does not exist, an indicator
// value other than 0 or 1 or sense other than less_equal, greater_equal or
// equal, or a set that sos_set_fault names; "" when nothing is. Meant for a
// model that came from outside the readers, as a request does.
std::string shape_fault(const Model& m);

// What is wrong with the numbers of `m`, which no model holds: an objective
// coefficient, the objective's constant, a coefficient of an indicator's
// row or its right-hand side that is not finite, a bound that is not a
// number, a lower bound of +infinity or an upper one of -infinity, e.g.
// "the lower bound of column 'x' is not a number"; "" when nothing is.
// Infinite bounds on their own side are no bounds and pass. A row's
// coefficients are left to the engines, which refuse by name one outside
// the range they handle, and so are the bounds of a row with a coefficient
// that is not finite: the row that stands for an indicator whose bound
// overflows holds such numbers. For a model whose shape_fault is "".
std::string number_fault(const Model& m);

// The first column or row of `m` that admits no value, in words: "column
// 'x' has a lower bound above its upper" or "integer column 'x' holds no
// integer between its bounds" (each as effective_bounds gives the bounds),
// or "row 'r' has a lower bound above its upper"; "" when there is none. A
// semi-continuous or semi-integer column admits 0 whatever its bounds. A
// model that holds one is infeasible as it stands.
std::string empty_range(const Model& m);

// Tells whether columns of `kind` take integer values only (where not 0).
bool is_integer_kind(ColumnKind kind);

// The number of columns whose kind is integer, binary or semi-integer.
int integer_column_count(const Model& m);

// Tells whether the model needs more than the simplex method: an integer,
// binary, semi-continuous or semi-integer column, an SOS, an indicator or
// a general constraint.
bool is_mip(const Model& m);

// Appends a column with the given name, bounds and kind, an objective
// coefficient of 0, and returns its index.
int add_column(Model& m, std::string_view name, double lower = 0, double upper = kInfinity,
               ColumnKind kind = ColumnKind::continuous);

// Appends a row of the entries (`columns`, `coefficients`) with the given
// sense and bounds, and returns its index. For less_equal only `upper` counts,
// for greater_equal only `lower`, for equal only `lower` (`upper` is set to it),
// for free neither; the bound a sense does not give is stored as infinite.
int add_row(Model& m, std::string_view name, const std::vector<int>& columns,
            const std::vector<double>& coefficients, RowSense sense, double lower, double upper,
            RowSection section = RowSection::constraints, bool unnamed = false);

// The bounds of `column` as a solve takes them: an integer, binary or
// semi-integer column's rounded inwards to the integers they hold (within
// 1e-9), so that [0.5, 1.7] is [1, 1]; a continuous column's as they stand.
std::pair<double, double> effective_bounds(const Model& m, int column);

// The first part of `m` that is more than integer, binary and continuous
// columns and linear rows, in words: "semi-continuous or semi-integer
// column ('x')", "SOS ('s')" or "indicator constraint ('i')"; empty when `m`
// holds none.
std::string first_special_part(const Model& m);

// Tells whether the objective or a row of `m` holds quadratic terms.
bool has_quadratic_terms(const Model& m);

// The first quadratic part of `m`, in words: "a quadratic objective" or
// "quadratic terms in row 'r'"; "" when `m` holds none.
std::string first_quadratic_part(const Model& m);

// The activity of `row` at the point `x` (one value per column), its
// quadratic terms included.
double row_activity(const Model& m, int row, const std::vector<double>& x);

// The slack of `row` at `activity`, on the side of its right-hand side:
// bound minus `activity` for a <= row, `activity` minus bound for a >= row,
// 0 for an equality. A ranged row is measured from its upper bound, a free
// row has none (0).
double row_slack(const Model& m, int row, double activity);

// The word of the LP format for `kind`: "MAX", "MIN", "ABS", "AND", "OR",
// "NORM" (both norms) or "PWL".
const char* general_kind_word(GeneralKind kind);

// The value that general constraint `g` gives its result at `x` (one value
// per column): the maximum, minimum, absolute value, AND or OR (a value of
// 0.5 or more counting as 1), norm or the piecewise-linear function of its
// arguments at `x`.
double general_value(const GeneralConstraint& g, const std::vector<double>& x);

// What general constraint `g` of `m` lacks for its reformulation into rows
// and binaries, with `lower` and `upper` the bounds of the columns (the
// model's own or tighter ones), in words: "needs a finite upper bound on
// column 'x'" (a bound of an argument that a MAX, MIN, ABS or NORM needs
// for its constants: both bounds of every argument of a MAX or MIN of more
// than one, those on either side of 0 of an ABS's or 1-norm's, both of an
// infinity norm's of more than one) or "holds column 'x', which is not
// binary" (of an AND or OR, result included); "" when it lacks nothing.
std::string general_fault(const Model& m, const GeneralConstraint& g,
                          const std::vector<double>& lower, const std::vector<double>& upper);

// The objective at `x`, its constant and quadratic terms included.
double objective_value(const Model& m, const std::vector<double>& x);

// Objective `k` of `m` at `x` (0 the first, held in m.objective; k from 1
// more_objectives[k - 1]), its constant included.
double objective_value(const Model& m, int k, const std::vector<double>& x);

}  // namespace mipshell
