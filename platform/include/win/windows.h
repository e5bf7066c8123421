// The Windows API subset of the platform, as one include.
#pragma once

#include "win/devices.h"
#include "win/kernel.h"
#include "win/registry.h"
#include "win/windef.h"
