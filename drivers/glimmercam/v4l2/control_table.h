// The camera's controls, asked once when it opens: ranges, defaults, steps, flags and the menu
// entries the camera answers. Writes go as one batch, every value checked before any is
// written, and the table keeps what the camera applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "v4l2/device.h"

namespace glimmercam::v4l2 {

struct Control {
    std::uint32_t id = 0;
    std::string name;
    std::uint32_t type = 0;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::int64_t step = 1;
    std::int64_t defaultValue = 0;
    std::uint32_t flags = 0;
    std::vector<std::int64_t> menu; // the menu entries the camera answers
    std::int64_t value = 0;         // as the camera last reported or applied it

    bool inactive() const;
    bool hasEntry(std::int64_t entry) const;
    // The nearest value the control takes: within its range, on its step.
    std::int64_t fit(std::int64_t wanted) const;
};

struct ControlValue {
    std::uint32_t id;
    std::int64_t value;
};

class ControlTable {
  public:
    // A camera that lists more than this is not believed beyond it.
    static constexpr std::size_t kMaxControls = 1024;

    // Asks the camera; 0 or the error number of the enumeration.
    int query(const Device& device);

    const Control* find(std::uint32_t id) const;
    const std::vector<Control>& all() const { return controls_; }

    // Reads the current values (and flags) of the listed controls, or of all when empty.
    int refresh(const Device& device, const std::vector<std::uint32_t>& ids = {});
    // Writes the batch: each value fitted to its control, tried as a whole, then set; the
    // values the camera applied are kept and written back into `batch`. 0 or the error number.
    int write(const Device& device, std::vector<ControlValue>& batch);

  private:
    Control* findMutable(std::uint32_t id);
    int refreshFlags(const Device& device, Control& control);

    std::vector<Control> controls_;
};

} // namespace glimmercam::v4l2
