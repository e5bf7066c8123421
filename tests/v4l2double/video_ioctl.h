// The V4L2 requests on a video node, answered as the camera's kernel driver answers them.
// Every function here runs under the registry's lock and answers 0 or -errno.
#pragma once

#include <mutex>
#include <optional>

#include "registry.h"

namespace v4l2double {

int videoIoctl(Registry& registry, std::unique_lock<std::mutex>& lock, Handle& handle,
               unsigned long request, void* arg);

// The groups of requests; each answers nullopt for a request that is not its own.
std::optional<int> formatRequest(Camera& camera, const Handle& handle, unsigned long request,
                                 void* arg);
std::optional<int> controlRequest(Camera& camera, unsigned long request, void* arg);
std::optional<int> bufferRequest(Registry& registry, std::unique_lock<std::mutex>& lock,
                                 Handle& handle, unsigned long request, void* arg);

// The open file that first changes the stream's setup holds it until it is closed; another
// (or another program) gets EBUSY.
int acquirePrivileges(Camera& camera, const Handle& handle);

// What poll reports for a video node.
short videoReadiness(Camera& camera);

} // namespace v4l2double
