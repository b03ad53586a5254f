#include "platform/swf/avm1/DateMath.h"

#include <QDateTime>
#include <cmath>

namespace swf::avm1::DateMath {

namespace {
double dayFromYear(double y) {
    return 365.0 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) +
           std::floor((y - 1601) / 400);
}

double timeFromYear(double y) {
    return kMsPerDay * dayFromYear(y);
}

bool leap(double y) {
    return std::fmod(y, 4) == 0 && (std::fmod(y, 100) != 0 || std::fmod(y, 400) == 0);
}

// Days before the first of each month, in a common year.
constexpr int kMonthStart[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

double monthStart(int month, bool isLeap) {
    return kMonthStart[month] + (isLeap && month >= 2 ? 1 : 0);
}

double integer(double v) {
    return std::trunc(v);
}
}  // namespace

double day(double t) {
    return std::floor(t / kMsPerDay);
}

double timeWithinDay(double t) {
    double r = std::fmod(t, kMsPerDay);
    return r < 0 ? r + kMsPerDay : r;
}

double yearFromTime(double t) {
    double y = std::floor(t / (365.2425 * kMsPerDay)) + 1970;
    while (timeFromYear(y) > t) --y;
    while (timeFromYear(y + 1) <= t) ++y;
    return y;
}

Fields split(double t) {
    Fields f;
    f.year = yearFromTime(t);
    bool isLeap = leap(f.year);
    double inYear = day(t) - dayFromYear(f.year);
    int m = 0;
    while (m < 11 && inYear >= monthStart(m + 1, isLeap)) ++m;
    f.month = m;
    f.date = inYear - monthStart(m, isLeap) + 1;
    double within = timeWithinDay(t);
    f.hours = std::floor(within / 3'600'000);
    f.minutes = std::fmod(std::floor(within / 60'000), 60);
    f.seconds = std::fmod(std::floor(within / 1000), 60);
    f.ms = std::fmod(within, 1000);
    double wd = std::fmod(day(t) + 4, 7);
    f.weekDay = wd < 0 ? wd + 7 : wd;
    return f;
}

double makeDay(double year, double month, double date) {
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date)) return NAN;
    double y = integer(year), m = integer(month), d = integer(date);
    double ym = y + std::floor(m / 12);
    double mn = std::fmod(m, 12);
    if (mn < 0) mn += 12;
    // Years this far out are past any time a date can hold.
    if (std::fabs(ym) > 400'000) return NAN;
    return dayFromYear(ym) + monthStart(int(mn), leap(ym)) + d - 1;
}

double makeTime(double hours, double minutes, double seconds, double ms) {
    if (!std::isfinite(hours) || !std::isfinite(minutes) || !std::isfinite(seconds) ||
        !std::isfinite(ms))
        return NAN;
    return integer(hours) * 3'600'000 + integer(minutes) * 60'000 + integer(seconds) * 1000 +
           integer(ms);
}

double makeDate(double day, double time) {
    if (!std::isfinite(day) || !std::isfinite(time)) return NAN;
    return day * kMsPerDay + time;
}

double timeClip(double t) {
    if (!std::isfinite(t) || std::fabs(t) > 8.64e15) return NAN;
    return integer(t) + 0.0;  // +0.0 turns a negative zero positive
}

double localOffset(double t) {
    if (!std::isfinite(t)) return 0;
    QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(t), Qt::LocalTime);
    return at.isValid() ? at.offsetFromUtc() * 1000.0 : 0;
}

double toLocal(double utc) {
    return utc + localOffset(utc);
}

double toUtc(double local) {
    double guess = local - localOffset(local);
    return local - localOffset(guess);
}

QString format(double utc) {
    if (std::isnan(utc)) return QStringLiteral("Invalid Date");
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    double offset = localOffset(utc);
    Fields f = split(utc + offset);
    int minutesAhead = int(offset / 60'000);
    int zone = std::abs(minutesAhead);
    auto two = [](double v) { return QString::number(int(v)).rightJustified(2, '0'); };
    return QStringLiteral("%1 %2 %3 %4:%5:%6 GMT%7%8%9 %10")
        .arg(QLatin1String(kDays[int(f.weekDay)]), QLatin1String(kMonths[int(f.month)]))
        .arg(int(f.date))
        .arg(two(f.hours), two(f.minutes), two(f.seconds))
        .arg(minutesAhead < 0 ? '-' : '+')
        .arg(two(zone / 60), two(zone % 60))
        .arg(QString::number(f.year, 'f', 0));
}

}  // namespace swf::avm1::DateMath
