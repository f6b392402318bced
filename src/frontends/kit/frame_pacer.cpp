/*
 * Remembers when the oldest unshown change came and measures repaints from it.
 */
#include "frontends/kit/frame_pacer.h"

#include <algorithm>

namespace frontends {

void FramePacer::changed(Clock::time_point now) {
    // Moving the time at each change would keep putting off due() while drawing continues.
    if (!pending_) pending_since_ = now;
    pending_ = true;
}

bool FramePacer::due(Clock::time_point now) const { return pending_ && now - pending_since_ >= FRAME_PERIOD; }

FramePacer::Clock::duration FramePacer::bound_wait(Clock::duration wait) const {
    return pending_ ? std::min<Clock::duration>(wait, FRAME_PERIOD) : wait;
}

}  // namespace frontends
