// The still-image button's event node, answered as the kernel's evdev answers: records of
// struct input_event for each press and release, each followed by a report boundary.
// Every function here runs under the registry's lock and answers a count or -errno.
#pragma once

#include <cstddef>
#include <mutex>
#include <sys/types.h>

#include "registry.h"

namespace v4l2double {

int inputIoctl(Camera& camera, unsigned long request, void* arg);
ssize_t readEvents(Registry& registry, std::unique_lock<std::mutex>& lock, Handle& handle,
                   void* buffer, std::size_t size);
short inputReadiness(const Handle& handle);
// Queues the records of a press (or release) for every open event node of the camera.
void reportButton(Registry& registry, Camera& camera, bool down);

} // namespace v4l2double
