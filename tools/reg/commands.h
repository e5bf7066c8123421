// The five operations of the reg tool. Each answers the exit status or throws Failure.
#pragma once

#include "arguments.h"

namespace regtool {

int query(const Arguments& args);
int add(const Arguments& args);
int deleteEntries(const Arguments& args);
int exportKey(const Arguments& args);
int importFile(const Arguments& args);

} // namespace regtool
