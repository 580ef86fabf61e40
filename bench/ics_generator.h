// A deterministic generator of large iCalendar files for the import's
// timing: one VCALENDAR with a VTIMEZONE (New York) and `events` VEVENTs
// of about 340 bytes each, as a calendar program exports them (UID,
// DTSTAMP, a SUMMARY, DESCRIPTION and LOCATION): most single events of
// the last 25 years, timed in the zone, in UTC, or all-day, some over
// several days, and every tenth a repeating one (weekly with a COUNT,
// monthly, or yearly). Lines end with CR LF.
#ifndef KESTOVAR_BENCH_ICS_GENERATOR_H_
#define KESTOVAR_BENCH_ICS_GENERATOR_H_

#include <cstdint>
#include <string>

namespace kestovar::bench {

std::string GenerateIcs(int events, std::uint64_t seed = 1);

}  // namespace kestovar::bench

#endif  // KESTOVAR_BENCH_ICS_GENERATOR_H_
