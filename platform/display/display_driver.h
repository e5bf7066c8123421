// The display driver as the device-context layer reaches it: escapes, routed by number.
#pragma once

#include "win/windef.h"

namespace platform::display {

// What ExtEscape answers: > 0 taken, 0 an escape the driver does not support, < 0 bad input.
int escape(int number, int inputSize, const void* input, int outputSize, void* output);

} // namespace platform::display
