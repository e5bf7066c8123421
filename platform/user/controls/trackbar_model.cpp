#include "user/controls/trackbar_model.h"

#include <algorithm>

#include "win/commctrl.h"

namespace platform::controls {
namespace {

// Stand-in sizes of the parts, in pixels.
constexpr int kThumbHalf = 5;    // the thumb is 11 pixels along the channel
constexpr int kChannelInset = 8; // the thumb's centre never comes closer to an end
constexpr int kChannelHalf = 2;  // the channel is 4 pixels thick
constexpr int kThumbReach = 9;   // the thumb reaches this far either side of the channel

int length(const RECT& client, bool vertical) {
    return vertical ? client.bottom - client.top : client.right - client.left;
}

} // namespace

// Down to the maximum first, then up to the minimum: with the ends crossed, the minimum wins.
int TrackbarModel::clamped(long long value) const {
    return static_cast<int>(std::max<long long>(min_, std::min<long long>(value, max_)));
}

bool TrackbarModel::setPosition(int position) {
    const int before = pos_;
    pos_ = clamped(position);
    return pos_ != before;
}

bool TrackbarModel::setRange(int minimum, int maximum) {
    min_ = minimum;
    max_ = maximum;
    if (pageIsDefault_) {
        page_ = defaultPage();
    }
    return setPosition(pos_);
}

int TrackbarModel::setPageSize(int size) {
    const int previous = page_;
    pageIsDefault_ = size == -1;
    page_ = pageIsDefault_ ? defaultPage() : size;
    return previous;
}

int TrackbarModel::setLineSize(int size) {
    const int previous = line_;
    line_ = size;
    return previous;
}

int TrackbarModel::defaultPage() const {
    return std::max(1, (max_ - min_) / 5);
}

std::vector<int> TrackbarModel::ticValues() const {
    if (max_ <= min_) {
        return {};
    }
    std::vector<int> values{min_};
    if (ticFrequency_ > 0) {
        for (long long value = static_cast<long long>(min_) + ticFrequency_; value < max_;
             value += ticFrequency_) {
            values.push_back(static_cast<int>(value));
        }
    }
    values.push_back(max_);
    return values;
}

std::optional<TrackbarModel::Step> TrackbarModel::stepFor(UINT virtualKey) const {
    switch (virtualKey) {
    case VK_LEFT:
    case VK_UP:
        return Step{TB_LINEUP, clamped(static_cast<long long>(pos_) - line_)};
    case VK_RIGHT:
    case VK_DOWN:
        return Step{TB_LINEDOWN, clamped(static_cast<long long>(pos_) + line_)};
    case VK_PRIOR:
        return Step{TB_PAGEUP, clamped(static_cast<long long>(pos_) - page_)};
    case VK_NEXT:
        return Step{TB_PAGEDOWN, clamped(static_cast<long long>(pos_) + page_)};
    case VK_HOME:
        return Step{TB_TOP, min_};
    case VK_END:
        return Step{TB_BOTTOM, max_};
    default:
        return std::nullopt;
    }
}

TrackbarLayout layOut(const TrackbarModel& model, const RECT& client, bool vertical) {
    const int span = std::max(0, length(client, vertical) - 2 * kChannelInset);
    const int range = model.maximum() - model.minimum();
    const int offset =
        range > 0
            ? static_cast<int>(
                  (static_cast<long long>(model.position() - model.minimum()) * span + range / 2) /
                  range)
            : 0;
    TrackbarLayout layout{};
    if (vertical) {
        const int middle = (client.left + client.right) / 2;
        const int centre = client.top + kChannelInset + offset;
        layout.channel = {middle - kChannelHalf, client.top + kChannelInset, middle + kChannelHalf,
                          client.bottom - kChannelInset};
        layout.thumb = {std::max(client.left, middle - kThumbReach), centre - kThumbHalf,
                        std::min(client.right, middle + kThumbReach), centre + kThumbHalf + 1};
        layout.tics = {layout.thumb.right, layout.channel.top, client.right, layout.channel.bottom};
    } else {
        const int middle = (client.top + client.bottom) / 2;
        const int centre = client.left + kChannelInset + offset;
        layout.channel = {client.left + kChannelInset, middle - kChannelHalf,
                          client.right - kChannelInset, middle + kChannelHalf};
        layout.thumb = {centre - kThumbHalf, std::max(client.top, middle - kThumbReach),
                        centre + kThumbHalf + 1, std::min(client.bottom, middle + kThumbReach)};
        layout.tics = {layout.channel.left, layout.thumb.bottom, layout.channel.right,
                       client.bottom};
    }
    return layout;
}

int positionAt(const TrackbarModel& model, const RECT& client, bool vertical, POINT point) {
    const int span = length(client, vertical) - 2 * kChannelInset;
    const int range = model.maximum() - model.minimum();
    if (span <= 0 || range <= 0) {
        return model.minimum();
    }
    const int along = (vertical ? point.y - client.top : point.x - client.left) - kChannelInset;
    const long long scaled = (static_cast<long long>(along) * range + span / 2) / span;
    const long long clamped = std::max(0LL, std::min<long long>(scaled, range));
    return model.minimum() + static_cast<int>(clamped);
}

} // namespace platform::controls
