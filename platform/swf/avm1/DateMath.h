#pragma once

#include <QString>

namespace swf::avm1 {

// The calendar arithmetic of script dates: times are milliseconds since
// 1970-01-01 UTC as doubles, NaN for an invalid date, in the proleptic
// Gregorian calendar, as ECMAScript dates count them.
namespace DateMath {

constexpr double kMsPerDay = 86'400'000.0;

// The broken-down fields of one time, in the zone it was split in.
struct Fields {
    double year = 0;
    double month = 0;  // 0..11
    double date = 1;   // 1..31
    double hours = 0;
    double minutes = 0;
    double seconds = 0;
    double ms = 0;
    double weekDay = 0;  // 0 = Sunday
};

double day(double t);
double timeWithinDay(double t);
double yearFromTime(double t);
Fields split(double t);
// Days since the epoch of `date` in `month` of `year`; month may lie outside
// 0..11 and moves the year. NaN when any part is not finite.
double makeDay(double year, double month, double date);
double makeTime(double hours, double minutes, double seconds, double ms);
double makeDate(double day, double time);
// NaN outside the +-8.64e15 ms the format allows, else the time truncated.
double timeClip(double t);

// Milliseconds the local zone is ahead of UTC at UTC time `t`.
double localOffset(double t);
double toLocal(double utc);
double toUtc(double local);

// "Sat Jan 1 00:00:00 GMT-0800 2005", as the player writes a date; "Invalid
// Date" for NaN.
QString format(double utc);

}  // namespace DateMath

}  // namespace swf::avm1
