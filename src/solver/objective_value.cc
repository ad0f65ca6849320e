#include "min_reaction_damage/solver/objective_value.h"

#include <boost/lexical_cast.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "min_reaction_damage/solver/solution_variables.h"
#include "src/common/line_reader.h"

namespace mrd {
namespace {

constexpr std::string_view kObjectiveWord = "objectiveValue";

// The number starts after the word, its equals sign and its opening quote.
constexpr std::string_view::size_type kNumberOffset = kObjectiveWord.size() + 2;

// getsol reads through a buffer of this size, so a longer line comes in
// several pieces, each tested on its own.
constexpr int kPieceBuffer = 1000;

void check_cell(std::int32_t row_index, std::int32_t column_index, const ValueMatrix& matrix,
                const std::string& file_name) {
  const bool inside = row_index >= 0 && static_cast<std::size_t>(row_index) < matrix.size() &&
                      column_index >= 0 &&
                      static_cast<std::size_t>(column_index) < matrix[row_index].size();
  if (!inside) {
    throw std::out_of_range(file_name + ": cell (" + std::to_string(row_index) + "," +
                            std::to_string(column_index) +
                            ") for the objective value lies outside the matrix");
  }
}

}  // namespace

std::optional<std::int32_t> objective_in_line(std::string_view line) {
  const auto word = line.find(kObjectiveWord);
  // The number runs up to, and not including, the last character of the
  // line; a line that ends within `objectiveValue="` holds none.
  if (word == std::string_view::npos || line.size() <= word + kNumberOffset) return std::nullopt;
  const std::string_view number =
      line.substr(word + kNumberOffset, line.size() - word - kNumberOffset - 1);
  try {
    return boost::lexical_cast<int>(number.data(), number.size());
  } catch (const boost::bad_lexical_cast&) {
    return std::nullopt;
  }
}

void getobj(const std::string& file_name, std::int32_t& objective) {
  std::ifstream in(file_name);
  if (!in.is_open()) {
    report_unreadable_solution();
    return;
  }
  for_each_line(in, [&](std::string_view line) {
    if (const auto value = objective_in_line(line)) objective = *value;
  });
}

std::optional<double> objective_in_piece(const char* piece) {
  double value = 0;
  if (std::sscanf(piece, " objectiveValue=\"%lf", &value) != 1) return std::nullopt;
  return value;
}

void getsol(std::int32_t row_index, std::int32_t column_index, ValueMatrix& matrix,
            const std::string& file_name) {
  check_cell(row_index, column_index, matrix, file_name);
  std::FILE* in = std::fopen(file_name.c_str(), "r");
  if (in == nullptr) {
    report_unreadable_solution();
    std::exit(1);
  }
  char piece[kPieceBuffer];
  while (std::fgets(piece, kPieceBuffer, in) != nullptr) {
    const auto value = objective_in_piece(piece);
    if (!value) continue;
    if (*value != 0.0) {
      std::cerr << "defend! (" << row_index << "," << column_index << ") " << *value << std::endl;
    }
    matrix[row_index][column_index] = *value;
  }
  std::fclose(in);
}

}  // namespace mrd
