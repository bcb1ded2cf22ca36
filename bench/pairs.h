// The comparisons bench/measure holds the relay and hit testing to, and
// the drags whose instructions it has callgrind count.
#pragma once

namespace bench {

// Prints, one line each, "ratio NAME MEDIAN MIN MAX A_NS B_NS" for each
// comparison of a side B against a side A over `pairs` pairs (the sides'
// medians in ns per operation), then "count NAME PER_EVENT" for the
// allocations of an event path.
int run_pairs(int pairs);

// Builds one drag side (target "idletarget" or "recorder", road "direct",
// "quiet" or "reporting") and makes `events` drags inside
// bench::measured_drags, the one function callgrind is told to count.
int run_instructions(const char* target, const char* road, int events);

}  // namespace bench
