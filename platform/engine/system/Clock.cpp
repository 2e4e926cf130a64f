/*
 * Answers time queries from the system clock or from one process-wide fixed state that callers can
 * set and move. The current-time queries build on timeOfDay, and the calendar queries on
 * localTimeAt; both ask that state which source applies. The state has no lock, so threads that
 * share a fixed clock must coordinate among themselves.
 */
#include "engine/system/Clock.h"

#include <sys/time.h>

#include <cmath>
#include <ctime>

namespace engine {
namespace {

struct FixedClock {
    bool fixed = false;
    int64_t micros = 0;  // since the epoch
    int64_t offset = 0;
};

FixedClock& state() {
    static FixedClock s;
    return s;
}

CalendarTime fromTm(const std::tm& t) {
    CalendarTime c;
    c.year = t.tm_year + 1900;
    c.month = t.tm_mon + 1;
    c.day = t.tm_mday;
    c.hour = t.tm_hour;
    c.minute = t.tm_min;
    c.second = t.tm_sec;
    c.weekday = t.tm_wday;
    c.yearDay = t.tm_yday;
    return c;
}

}  // namespace

TimeOfDay Clock::timeOfDay() {
    if (state().fixed) {
        const int64_t m = state().micros;
        int64_t s = m / 1000000;
        int64_t us = m % 1000000;
        // Division truncates toward zero, so an instant before the epoch needs a borrow: -1
        // microsecond gives s 0 and us -1, which become -1 and 999999.
        if (us < 0) {
            us += 1000000;
            --s;
        }
        return {s, us};
    }
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int64_t>(tv.tv_usec)};
}

int64_t Clock::unixTime() { return timeOfDay().seconds; }

CalendarTime Clock::localTime() { return localTimeAt(unixTime()); }

CalendarTime Clock::localTimeAt(int64_t unixSeconds) {
    std::tm t{};
    if (state().fixed) {
        // Adding the offset and then reading the result as UTC gives local fields that do not
        // depend on the machine's own zone.
        const std::time_t shifted = static_cast<std::time_t>(unixSeconds + state().offset);
        gmtime_r(&shifted, &t);
    } else {
        const std::time_t when = static_cast<std::time_t>(unixSeconds);
        localtime_r(&when, &t);
    }
    return fromTm(t);
}

void Clock::setFixed(int64_t unixSeconds, int64_t microseconds, int64_t utcOffsetSeconds) {
    state().fixed = true;
    state().micros = unixSeconds * 1000000 + microseconds;
    state().offset = utcOffsetSeconds;
}

void Clock::advance(double seconds) {
    if (state().fixed) state().micros += static_cast<int64_t>(std::llround(seconds * 1e6));
}

void Clock::useSystem() { state() = FixedClock{}; }

bool Clock::isFixed() { return state().fixed; }

}  // namespace engine
