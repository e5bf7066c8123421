// The Windows API subset of the platform, as one include.
#pragma once

#include "win/com.h"
#include "win/devices.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/power.h"
#include "win/registry.h"
#include "win/user.h"
#include "win/windef.h"
