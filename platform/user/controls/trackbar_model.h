// What a trackbar holds: its range, position, line and page sizes, what its keys do, and where
// its parts lie. The window procedure turns these into messages.
#pragma once

#include <optional>
#include <vector>

#include "win/user.h"

namespace platform::controls {

class TrackbarModel {
  public:
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int position() const { return pos_; }
    int lineSize() const { return line_; }
    int pageSize() const { return page_; }
    int ticFrequency() const { return ticFrequency_; }

    // Clamps into the range; answers whether the position changed. A range whose minimum lies
    // above its maximum is kept as given, and then the minimum wins, as it does in Windows.
    bool setPosition(int position);
    // Both ends, one end: the position is clamped as setPosition clamps it, and a default page
    // size follows the range. Answer whether the position changed.
    bool setRange(int minimum, int maximum);
    bool setMinimum(int minimum) { return setRange(minimum, max_); }
    bool setMaximum(int maximum) { return setRange(min_, maximum); }
    // -1 restores the default, (max - min) / 5 (at least 1). Both answer the previous size.
    int setPageSize(int size);
    int setLineSize(int size);
    void setTicFrequency(int frequency) { ticFrequency_ = frequency; }

    // The values that carry a tick mark with TBS_AUTOTICKS: both ends, and every
    // ticFrequency()-th value from the minimum between them. None for an empty range.
    std::vector<int> ticValues() const;

    // What a key does: the scroll code to report and the position it leads to.
    struct Step {
        int code;
        int position;
    };
    // None for keys the trackbar does not move on.
    std::optional<Step> stepFor(UINT virtualKey) const;

  private:
    int defaultPage() const;
    int clamped(long long value) const;

    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int line_ = 1;
    int page_ = 20;
    bool pageIsDefault_ = true;
    int ticFrequency_ = 1;
};

// Where the channel and the thumb lie in the client area. These are stand-in sizes for the
// drawing to come; clicks and drags use the same places.
struct TrackbarLayout {
    RECT channel;
    RECT thumb;
    RECT tics;
};

TrackbarLayout layOut(const TrackbarModel& model, const RECT& client, bool vertical);
// The position whose thumb centre is nearest the point along the channel.
int positionAt(const TrackbarModel& model, const RECT& client, bool vertical, POINT point);

inline bool contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

} // namespace platform::controls
