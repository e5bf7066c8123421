// The handles TS_Open made and TS_Close has not yet closed. A pointer the library never made,
// or one already closed, is refused before anything reads or writes through it.
#pragma once

#include "camera.h"

namespace tessvid {

void rememberOpenHandle(const TsCamera* handle);
void forgetOpenHandle(const TsCamera* handle);
bool isOpenHandle(const TsCamera* handle);

// A record the library makes for its own short use, known for the life of this object.
class OpenHandleScope {
  public:
    explicit OpenHandleScope(const TsCamera* handle) : handle_(handle) {
        rememberOpenHandle(handle);
    }
    ~OpenHandleScope() { forgetOpenHandle(handle_); }
    OpenHandleScope(const OpenHandleScope&) = delete;
    OpenHandleScope& operator=(const OpenHandleScope&) = delete;

  private:
    const TsCamera* handle_;
};

} // namespace tessvid
