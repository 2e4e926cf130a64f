#pragma once
// The platform clock. Real by default; tests fix it so that time only moves when they say so.
#include <cstdint>

namespace engine {

struct TimeOfDay {
    int64_t seconds = 0;       // since the Unix epoch
    int64_t microseconds = 0;  // 0..999999
};

struct CalendarTime {
    int year = 1970;   // e.g. 2026
    int month = 1;     // 1..12
    int day = 1;       // 1..31
    int hour = 0;      // 0..23
    int minute = 0;    // 0..59
    int second = 0;    // 0..60
    int weekday = 4;   // 0 = Sunday
    int yearDay = 0;   // 0..365
};

class Clock {
public:
    static TimeOfDay timeOfDay();
    static int64_t unixTime();
    // Local calendar time now; with a fixed clock, in the fixed zone offset.
    static CalendarTime localTime();
    static CalendarTime localTimeAt(int64_t unixSeconds);

    // Stops the clock at the given instant; utcOffsetSeconds is the "local" zone for calendar queries.
    static void setFixed(int64_t unixSeconds, int64_t microseconds = 0, int64_t utcOffsetSeconds = 0);
    // Moves a fixed clock forward (no effect on the real clock).
    static void advance(double seconds);
    static void useSystem();
    static bool isFixed();
};

}  // namespace engine
