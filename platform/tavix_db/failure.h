// Setting otk_error on the way out of a failing call.
#pragma once

#include "otkdb.h"
#include "otkdb_errors.h"

namespace otkdb {

// Records the error and gives the value a failing call returns.
template <typename Result = int>
Result fail(int error, Result result = Result{}) {
  otk_error = error;
  return result;
}

}  // namespace otkdb
