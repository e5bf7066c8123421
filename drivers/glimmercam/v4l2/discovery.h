// The machine's cameras: the capture nodes among the device directory's video* nodes (metadata
// and output nodes are passed over). A camera is known by its bus and card, which survive
// renumbering, and by its /dev/v4l/by-id name where udev made one.
#pragma once

#include <string>
#include <vector>

namespace glimmercam::v4l2 {

struct CameraNode {
    std::string path; // "/dev/video0"
    std::string card;
    std::string bus;
    std::string driver;
    std::string byId; // "usb-..._Integrated_Camera-video-index0", or empty

    std::string identity() const { return bus + "|" + card; }
};

// In node order (video2 before video10).
std::vector<CameraNode> listCameras();

// The node a "Camera" choice names: a path, a by-id name or a by-id path. Empty when none.
std::string resolveChoice(const std::string& choice);

} // namespace glimmercam::v4l2
