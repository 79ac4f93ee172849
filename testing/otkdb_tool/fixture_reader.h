// Reading a fixture file of elements:
//
//   element NAME TYPE          starts an element; the lines below belong to it
//   property NAME VALUE
//   color RED GREEN BLUE
//   agent NAME [PROXY]
//   view VIEW X Y Z [X1 Y1]
//   connection NAME
//
// Fields as fixture_fields.h reads them; '#' starts a comment.
#pragma once

#include "fixture_element.h"

#include <string>
#include <vector>

namespace otkdb_tool {

struct FixtureError {
  int line = 0;
  std::string message;
};

// The elements of the file in order, or the first error.
bool read_fixture(const std::string &file, const std::string &text,
                  std::vector<FixtureElement> &elements, FixtureError &error);

}  // namespace otkdb_tool
