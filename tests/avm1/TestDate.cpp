// Script dates: construction, the calendar fields in local time and UTC,
// the setters' carrying and invalid dates, and how the player writes them,
// in a zone with daylight saving and in UTC.
#include <QtTest>
#include <cmath>
#include <ctime>

#include "platform/swf/avm1/Vm.h"

using namespace swf::avm1;

namespace {
// A zone eight hours behind UTC in winter, seven in summer, that needs no
// zone files.
const char* const kPacific = "PST8PDT,M3.2.0,M11.1.0";

// The zone is process-wide state. The C library reads TZ again only when tzset runs, so the two
// calls belong together and in this order.
void useZone(const char* zone) {
    qputenv("TZ", zone);
    tzset();
}

// One step of a case: a method called on the date with numbers.
struct Call {
    QString method;
    QList<double> args;
};

// The calls run in order on the same date, so a getter shows what the setters before it did. Every
// result, a setter's returned time included, is turned to text and joined with one space.
QString callsToText(Vm& vm, Value date, const QList<Call>& calls) {
    QStringList out;
    for (const Call& c : calls) {
        std::vector<Value> args;
        for (double a : c.args) args.emplace_back(a);
        out << vm.toString(vm.callMethod(date, c.method, args));
    }
    return out.join(' ');
}

// One number is taken as milliseconds since 1970, two or more as year, month from 0, day and so
// on, just as the script's own constructor reads them.
Value construct(Vm& vm, const QList<double>& args) {
    std::vector<Value> values;
    for (double a : args) values.emplace_back(a);
    return vm.construct(vm.get(vm.global(), "Date"), values);
}
}  // namespace

// QTest columns travel through QVariant, so the type must be declared before QList<Call> is used
// in addColumn and QFETCH.
Q_DECLARE_METATYPE(Call)

class TestDate : public QObject {
    Q_OBJECT
  private slots:
    // QtTest calls this after each row as well as each test, so a row's Pacific zone does not leak
    // into tests that set none.
    void cleanup() { useZone("UTC"); }
    void fieldsAndSetters_data();
    void fieldsAndSetters();
    void utcGivesTheTimeOfItsFields();
    void aDateAddsAsTextFromVersion6();
    void methodsOnOtherObjectsGiveUndefined();
};

void TestDate::fieldsAndSetters_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QList<double>>("made");
    QTest::addColumn<QList<Call>>("calls");
    QTest::addColumn<QString>("expected");
    using L = QList<double>;
    QTest::newRow("epoch") << QByteArray("UTC") << L{0}
                           << QList<Call>{{"toString", {}}, {"getDay", {}}}
                           << "Thu Jan 1 00:00:00 GMT+0000 1970 4";
    // Midnight at eight hours behind is 08:00 UTC. The offset counts minutes from local time to
    // UTC, so it is positive in the west: 8 * 60 = 480.
    QTest::newRow("local fields in winter")
        << QByteArray(kPacific) << L{2005, 0, 1}
        << QList<Call>{{"toString", {}}, {"getTimezoneOffset", {}}, {"getUTCHours", {}}}
        << "Sat Jan 1 00:00:00 GMT-0800 2005 480 8";
    // Month 6 is July, when the zone is seven hours behind: 12:30 becomes 19:30 UTC and the offset
    // 420.
    QTest::newRow("local fields in summer")
        << QByteArray(kPacific) << L{2005, 6, 4, 12, 30}
        << QList<Call>{{"toString", {}}, {"getTimezoneOffset", {}}, {"getUTCHours", {}}}
        << "Mon Jul 4 12:30:00 GMT-0700 2005 420 19";
    QTest::newRow("two-digit years are the 1900s")
        << QByteArray("UTC") << L{99, 11, 31} << QList<Call>{{"getFullYear", {}}, {"getYear", {}}}
        << "1999 99";
    QTest::newRow("months past December carry into the year")
        << QByteArray("UTC") << L{2004, 13, 1} << QList<Call>{{"getFullYear", {}}, {"getMonth", {}}}
        << "2005 1";
    // February 2005 has 28 days, so its 30th is March 2, which reads as month 2, date 2. The
    // setter returns the new time.
    QTest::newRow("setMonth with a day past the month's end")
        << QByteArray("UTC") << L{2005, 0, 31}
        << QList<Call>{{"setMonth", {1, 30}}, {"getMonth", {}}, {"getDate", {}}}
        << "1109721600000 2 2";
    QTest::newRow("setHours keeps what it is not given")
        << QByteArray("UTC") << L{2005, 0, 1, 10, 20, 30, 400}
        << QList<Call>{{"setHours", {5}}, {"getMinutes", {}}, {"getMilliseconds", {}}}
        << "1104556830400 20 400";
    QTest::newRow("negative minutes borrow from the hour")
        << QByteArray("UTC") << L{2005, 0, 1, 10}
        << QList<Call>{{"setMinutes", {-1}}, {"getHours", {}}, {"getMinutes", {}}}
        << "1104573540000 9 59";
    // The first setter takes 5 as 1905, the second as the year 5 itself; both return times before
    // 1970, hence negative.
    QTest::newRow("setYear reads two digits, setFullYear does not")
        << QByteArray("UTC") << L{2005, 0, 1}
        << QList<Call>{{"setYear", {5}},
                       {"getFullYear", {}},
                       {"setFullYear", {5}},
                       {"getFullYear", {}}}
        << "-2051222400000 1905 -62009366400000 5";
    // One millisecond before 1970 is Wednesday, December 31, 1969 at 23:59:59.999. Fields must
    // round down, not toward zero, to give 999 and not -1.
    QTest::newRow("before the epoch")
        << QByteArray("UTC") << L{-1}
        << QList<Call>{{"getUTCFullYear", {}}, {"getUTCMilliseconds", {}}, {"getUTCDay", {}}}
        << "1969 999 3";
    QTest::newRow("leap day of a century divisible by 400")
        << QByteArray("UTC") << L{2000, 1, 29}
        << QList<Call>{{"getDate", {}}, {"setDate", {30}}, {"getMonth", {}}, {"getDate", {}}}
        << "29 951868800000 2 1";
    // Setting an hour on NaN has no day to work from and gives NaN. Setting the year starts afresh
    // at January 1, midnight.
    QTest::newRow("invalid dates stay invalid until a year is set")
        << QByteArray("UTC") << L{NAN}
        << QList<Call>{{"toString", {}},
                       {"setHours", {1}},
                       {"getHours", {}},
                       {"setFullYear", {2001}},
                       {"toString", {}}}
        << "Invalid Date NaN NaN 978307200000 Mon Jan 1 00:00:00 GMT+0000 2001";
    // The last valid time is 8.64e15, a hundred million days after 1970; one millisecond more is
    // NaN.
    QTest::newRow("times past the range are invalid")
        << QByteArray("UTC") << L{8.64e15 + 1}
        << QList<Call>{{"getTime", {}}, {"setTime", {8.64e15}}, {"getUTCFullYear", {}}}
        << "NaN 8.64e+15 275760";
    QTest::newRow("fractions of a millisecond are dropped")
        << QByteArray("UTC") << L{1.9} << QList<Call>{{"getTime", {}}, {"valueOf", {}}} << "1 1";
}

void TestDate::fieldsAndSetters() {
    QFETCH(QByteArray, zone);
    QFETCH(QList<double>, made);
    QFETCH(QList<Call>, calls);
    QFETCH(QString, expected);
    // The zone has to be in place before the date is made, because local fields are converted
    // through it.
    useZone(zone.constData());
    Vm vm(8);
    QCOMPARE(callsToText(vm, construct(vm, made), calls), expected);
}

void TestDate::utcGivesTheTimeOfItsFields() {
    // The zone is set away from UTC so that a result computed in local time would be hours off.
    useZone(kPacific);
    Vm vm(8);
    std::vector<Value> args{99.0, 11.0, 31.0, 23.0, 59.0, 59.0, 999.0};
    Value utc = vm.callMethod(vm.get(vm.global(), "Date"), "UTC", args);
    // 99 is read as 1999, and the fields name its last millisecond, one short of 946684800000.
    QCOMPARE(vm.toNumber(utc), 946684799999.0);
    // With only a year given, the rest defaults to January 1 at midnight.
    std::vector<Value> missing{2005.0};
    QCOMPARE(vm.toNumber(vm.callMethod(vm.get(vm.global(), "Date"), "UTC", missing)),
             1104537600000.0);
}

void TestDate::aDateAddsAsTextFromVersion6() {
    Vm vm(8);
    Value date = construct(vm, {0});
    QCOMPARE(vm.toString(vm.add(date, Value(""))), QString("Thu Jan 1 00:00:00 GMT+0000 1970"));
    // The numeric value is still there; only addition prefers the text.
    QCOMPARE(vm.toNumber(vm.callMethod(date, "valueOf", {})), 0.0);
    // Version 5 asks a date for its value, as any object.
    Vm old(5);
    QCOMPARE(old.toString(old.add(construct(old, {0}), Value(""))), QString("0"));
}

void TestDate::methodsOnOtherObjectsGiveUndefined() {
    Vm vm(8);
    // The object inherits Date's methods but was not built by its constructor, so the methods are
    // found yet have no time to work on.
    Object* plain = vm.newObject(vm.dateProto);
    QVERIFY(vm.callMethod(plain, "getTime", {}).isUndefined());
    std::vector<Value> args{2001.0};
    QVERIFY(vm.callMethod(plain, "setFullYear", args).isUndefined());
}

QTEST_GUILESS_MAIN(TestDate)
#include "TestDate.moc"
