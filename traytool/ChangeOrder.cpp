/*
 * Pure helpers for the change timer: the next library index for each sequence, and the timer
 * period derived from the settings.
 */
#include "traytool/ChangeOrder.h"

#include <climits>

namespace papyra {

int NextIndex(int current, int count, std::uint8_t sequence, int randomDraw) {
    switch (sequence) {
        case kSequenceForward:
            // Written so that INT_MAX (a hand-made Index.cfg) cannot overflow.
            return (current < 0 || current >= count - 1) ? 0 : current + 1;
        case kSequenceBackward:
            // Example with count 5: current 0 or 7 gives 4, and current 3 gives 2.
            return (current <= 0 || current > count) ? count - 1 : current - 1;
        case kSequenceShuffle:
            return randomDraw;
        default:
            return current;
    }
}

int ChangerPeriod(const TSettingsData& settings) {
    if (settings.ChangerMode != 2 || settings.IntervalSeconds <= 0) return 0;
    // Widened before multiplying, so 3000000 seconds gives 3000000000, which is past INT_MAX and
    // is held at INT_MAX.
    const long long milliseconds = static_cast<long long>(settings.IntervalSeconds) * 1000;
    return milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
}

}  // namespace papyra
