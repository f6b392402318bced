/*
 * Keeps the machine's date, time and timer ticks from one of two sources: ticks handed in by
 * advance_ticks, or the host's clocks. Ticks that have passed are worked out on demand and
 * compared with the count delivered, and the difference is what is still due. The date comes from
 * the host directly when no start is set, else from the start plus the time passed. Below that
 * lies the calendar arithmetic, on plain dates without a time zone.
 */
#include "machine/clock.h"

#include <ctime>

namespace machine {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    // Years are counted from March, so that a leap day falls at the end. 1970-01-01 gives year
    // 1969, era 4, year 369 of the era and day 306 of the year: 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarTime host_local_time(int& hundredths) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto since = now - std::chrono::system_clock::from_time_t(seconds);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    hundredths = static_cast<int>(ms < 0 ? 0 : (ms / 10) % 100);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace

std::int64_t calendar_seconds(const CalendarTime& time) {
    return days_from_civil(time.year, time.month, time.day) * 86400 + time.hour * 3600 + time.minute * 60 + time.second;
}

CalendarTime calendar_from_seconds(std::int64_t seconds) {
    // Division must round down before 1970: second -1 is day -1 with 86399 seconds left, so
    // 23:59:59 on 31 December 1969.
    std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    std::int64_t rest = seconds - days * 86400;
    // civil_from_days
    std::int64_t z = days + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March: 0 is March and 10 is January, which belongs to the next calendar year;
    // hence the 1 added to the year below for months 1 and 2.
    std::int64_t mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    auto y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}

Clock::Clock(std::optional<CalendarTime> start, bool virtual_time)
    : virtual_(virtual_time), start_(start), started_(std::chrono::steady_clock::now()) {
    // The host is asked once only; from here on virtual time moves by ticks alone.
    if (!start_ && virtual_) {
        int hundredths = 0;
        start_ = host_local_time(hundredths);
    }
    if (start_) start_seconds_ = calendar_seconds(*start_);
}

void Clock::advance_ticks(std::uint64_t ticks) { advanced_ += ticks; }

std::uint64_t Clock::elapsed_ticks() const {
    if (virtual_) return advanced_;
    std::chrono::duration<double> since = std::chrono::steady_clock::now() - started_;
    // Ten seconds of host time make 182 ticks, the fraction being dropped until the next one is
    // full.
    return advanced_ + static_cast<std::uint64_t>(since.count() * TICKS_PER_SECOND);
}

bool Clock::take_due_tick() {
    // One call delivers one tick, so a backlog is worked off one by one.
    if (delivered_ >= elapsed_ticks()) return false;
    ++delivered_;
    return true;
}

void Clock::skip_due_ticks() { delivered_ = elapsed_ticks(); }

std::chrono::steady_clock::duration Clock::time_until_next_tick() const {
    using SteadyClock = std::chrono::steady_clock;
    // A backlog comes before the virtual case, as a tick can be due in either mode.
    if (elapsed_ticks() > delivered_) return SteadyClock::duration::zero();
    if (virtual_) return SteadyClock::duration::max();
    // The host's share of the ticks counts from started_; the next one falls
    // due when that count next goes up.
    const SteadyClock::time_point now = SteadyClock::now();
    const std::chrono::duration<double> since = now - started_;
    const auto host_ticks = static_cast<std::uint64_t>(since.count() * TICKS_PER_SECOND);
    const std::chrono::duration<double> next(static_cast<double>(host_ticks + 1) / TICKS_PER_SECOND);
    // Rounded up, so that a caller who sleeps this long does not wake just short of the tick.
    const SteadyClock::time_point due = started_ + std::chrono::ceil<SteadyClock::duration>(next);
    return due > now ? due - now : SteadyClock::duration::zero();
}

DosClockReading Clock::now() const {
    DosClockReading reading;
    // Without a start the host's local time is read afresh, so a change of the host's clock or
    // zone shows at once.
    if (!start_) {
        reading.time = host_local_time(reading.hundredths);
        return reading;
    }
    double seconds = static_cast<double>(advanced_) / TICKS_PER_SECOND;
    if (!virtual_) {
        std::chrono::duration<double> since = std::chrono::steady_clock::now() - started_;
        seconds += since.count();
    }
    auto whole = static_cast<std::int64_t>(seconds);
    // After 182 ticks of virtual time 9.996 seconds have passed: 9 whole seconds and 99
    // hundredths.
    reading.time = calendar_from_seconds(start_seconds_ + whole);
    reading.hundredths = static_cast<int>((seconds - static_cast<double>(whole)) * 100.0);
    // Rounding of a fraction close to 1 could give 100, which is no valid hundredth.
    if (reading.hundredths > 99) reading.hundredths = 99;
    return reading;
}

}  // namespace machine
