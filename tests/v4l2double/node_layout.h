// The files the kernel and udev make for a plugged camera, made under the double's directory:
// the video4linux entry of the node in the device tree (below the USB interface), its by-id
// link, and, for a camera with a still-image button, the input device beside it and its event
// node. The object removes them again when the camera goes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "profile.h"

namespace v4l2double {

class NodeLayout {
  public:
    // `directory` holds dev/ and sys/; `node` is "videoN".
    NodeLayout(const std::filesystem::path& directory, const std::string& node,
               const Profile& profile);
    ~NodeLayout();
    NodeLayout(const NodeLayout&) = delete;
    NodeLayout& operator=(const NodeLayout&) = delete;

    // The button's event node, "<directory>/dev/input/eventK".
    const std::optional<std::filesystem::path>& eventNode() const { return eventNode_; }

  private:
    std::vector<std::filesystem::path> made_; // removed in reverse order
    std::optional<std::filesystem::path> eventNode_;
};

} // namespace v4l2double
