// The frame of every model reader: the model is named after its file, the
// parser's warnings reach the caller only once the whole file is read, and
// running out of memory is an error of the file while the parser's own
// errors pass through as they are.
#include "mipshell/io/parse_model.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "mipshell/model/model.h"

namespace {

using mipshell::Model;
using mipshell::parse_model;

enum class Ending { returns, bad_alloc, length_error, runtime_error };

TEST(ParseModel, PassesWarningsOnOnlyForAWholeModelAndTellsOfMemoryAsAFileError) {
  static const struct {
    Ending ending;
    const char* error;  // empty: the model is returned
  } kCases[] = {
      {Ending::returns, ""},
      {Ending::bad_alloc, "m.lp: cannot read: not enough memory for the model"},
      {Ending::length_error, "m.lp: cannot read: not enough memory for the model"},
      {Ending::runtime_error, "m.lp: cannot read: line 3: bad"},
  };
  for (const auto& c : kCases) {
    const int ending = static_cast<int>(c.ending);
    std::vector<std::string> warnings{"earlier"};
    auto parse = [&](Model& model, std::vector<std::string>* found) {
      EXPECT_EQ(model.file_name, "m.lp") << ending;
      model.objective_name = "cost";
      found->push_back("line 1: first");
      found->push_back("line 2: second");
      switch (c.ending) {
        case Ending::returns:
          return;
        case Ending::bad_alloc:
          throw std::bad_alloc();
        case Ending::length_error:
          throw std::length_error("vector");
        case Ending::runtime_error:
          throw std::runtime_error("m.lp: cannot read: line 3: bad");
      }
    };
    std::string error;
    Model m;
    try {
      m = parse_model("m.lp", &warnings, parse);
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error) << ending;
    if (error.empty()) {
      EXPECT_EQ(m.file_name, "m.lp") << ending;
      EXPECT_EQ(m.objective_name, "cost") << ending;
      EXPECT_EQ(warnings, (std::vector<std::string>{"earlier", "line 1: first", "line 2: second"}))
          << ending;
    } else {
      EXPECT_EQ(warnings, (std::vector<std::string>{"earlier"})) << ending;
    }
  }
}

TEST(ParseModel, TakesNoListOfWarnings) {
  const Model m = parse_model("m.mps", nullptr, [](Model&, std::vector<std::string>* found) {
    ASSERT_NE(found, nullptr);
    found->push_back("line 1: kept nowhere");
  });
  EXPECT_EQ(m.file_name, "m.mps");
}

}  // namespace
