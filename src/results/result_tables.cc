#include "min_reaction_damage/results/result_tables.h"

#include <boost/lexical_cast.hpp>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace mrd {
namespace {

// Rejects a table with a row that has no value string, so that a bad row
// cannot leave the six collections of unequal length.
void check_rows(const ResultTable& table, const char* table_name) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].size() < 2) {
      throw std::invalid_argument(std::string("get_pre: row ") + std::to_string(i) + " of " +
                                  table_name + " holds " + std::to_string(table[i].size()) +
                                  " string(s); a row needs a name and a value");
    }
  }
}

IntList convertible_values(const ResultTable& table) {
  IntList values;
  for (const ResultRow& row : table) {
    try {
      values.push_back(boost::lexical_cast<int>(row[1]));
    } catch (const boost::bad_lexical_cast&) {
      // A value that is not a whole number adds nothing.
    }
  }
  return values;
}

}  // namespace

// The tables are taken by value, as the library's declaration has always
// taken them.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void get_pre(IntList list_1, IntList list_2, ResultTable table_1, ResultTable table_2,
             IntList list_3, IntList list_4, IntListCollection& collection_1,
             IntListCollection& collection_2, IntListCollection& collection_3,
             IntListCollection& collection_4, IntListCollection& collection_5,
             IntListCollection& collection_6) {
  check_rows(table_1, "table_1");
  check_rows(table_2, "table_2");
  IntList table_1_values = convertible_values(table_1);
  IntList table_2_values = convertible_values(table_2);
  collection_1.push_back(std::move(list_1));
  collection_2.push_back(std::move(list_2));
  collection_3.push_back(std::move(table_1_values));
  collection_4.push_back(std::move(table_2_values));
  collection_5.push_back(std::move(list_3));
  collection_6.push_back(std::move(list_4));
}

}  // namespace mrd
