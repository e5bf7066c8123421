// The handles TS_Open made and TS_Close has not yet closed. A pointer the library never made,
// or one already closed, is refused before anything reads or writes through it.
#pragma once

#include "camera.h"

namespace tessvid {

void rememberOpenHandle(const TsCamera* handle);
void forgetOpenHandle(const TsCamera* handle);
bool isOpenHandle(const TsCamera* handle);

} // namespace tessvid
