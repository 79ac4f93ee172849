// The statement intake: the record of the statement being parsed.
#pragma once

#include <memory>

#include "oix.h"

extern std::unique_ptr<oix> cur_oix;
