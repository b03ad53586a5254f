// Runs every folder of the recorded ActionScript suite through the
// swfrender command's `--trace` (in this process: starting 336 programs
// costs far more than running the movies) and compares the output with the
// recording.
//   avm1_conformance SUITE_DIR EXPECTED_FAILURES
// Fails when a test that is not listed as expected to fail fails, or when
// one not listed with a leading "~" passes only within its approximations;
// prints the listed ones that now do better so the list can shrink.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "tools/swfrender/RenderCommand.h"

namespace {
// What a case's test.toml asks for. The defaults stand when the file or a key is missing: one
// frame, and output that must match exactly.
struct TestCase {
    QString name;
    int frames = 1;
    bool approximate = false;
    double epsilon = 0;
};

// A file that cannot be opened reads as empty, so a missing test.toml leaves the TestCase defaults
// and a missing list of failures lists nothing.
QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

TestCase readCase(const QDir& dir) {
    TestCase t;
    t.name = dir.dirName();
    QString toml = readText(dir.filePath("test.toml"));
    // MultilineOption lets ^ match at the start of each line, not just of the file. Either key
    // sets the count, and the first one found wins: "num_ticks = 12" gives 12 frames.
    QRegularExpression frames(R"(^\s*num_(?:frames|ticks)\s*=\s*(\d+))",
                              QRegularExpression::MultilineOption);
    if (auto m = frames.match(toml); m.hasMatch()) t.frames = m.captured(1).toInt();
    // An epsilon without this section changes nothing, since run() tries closeEnough() only on
    // approximate cases.
    t.approximate = toml.contains("[approximations]");
    QRegularExpression epsilon(R"(^\s*epsilon\s*=\s*([\d.eE+-]+))",
                               QRegularExpression::MultilineOption);
    if (auto m = epsilon.match(toml); m.hasMatch()) t.epsilon = m.captured(1).toDouble();
    return t;
}

// Lines equal but for numbers that differ by at most epsilon.
bool closeEnough(const QString& got, const QString& want, double epsilon) {
    // The sign belongs to the number, so "-1" against "1" is a difference of 2 and not a
    // difference in text.
    static const QRegularExpression number(R"(-?\d+(?:\.\d+)?(?:e[+-]?\d+)?)");
    QStringList gotLines = got.split('\n'), wantLines = want.split('\n');
    if (gotLines.size() != wantLines.size()) return false;
    for (qsizetype i = 0; i < gotLines.size(); ++i) {
        const QString &g = gotLines[i], &w = wantLines[i];
        if (g == w) continue;
        auto gm = number.globalMatch(g), wm = number.globalMatch(w);
        qsizetype gAt = 0, wAt = 0;
        // Walks both lines number by number. With epsilon 0.01, "x=1.50" and "x=1.505" agree: the
        // text "x=" is the same and the numbers are 0.005 apart.
        while (gm.hasNext() && wm.hasNext()) {
            auto a = gm.next(), b = wm.next();
            if (g.mid(gAt, a.capturedStart() - gAt) != w.mid(wAt, b.capturedStart() - wAt))
                return false;
            if (std::fabs(a.captured().toDouble() - b.captured().toDouble()) > epsilon)
                return false;
            gAt = a.capturedEnd();
            wAt = b.capturedEnd();
        }
        // A number left over on one side, as in "1 2" against "1", or a different tail after the
        // last pair makes the lines differ.
        if (gm.hasNext() || wm.hasNext() || g.mid(gAt) != w.mid(wAt)) return false;
    }
    return true;
}

enum class Outcome { Failed, Approximate, Exact };

// Judges a case by what the command writes to out alone; its err stream is collected only to keep
// it off the console.
Outcome run(const QDir& dir, const TestCase& t) {
    std::ostringstream out, err;
    QStringList args{"--trace", dir.filePath("test.swf"), "--frames", QString::number(t.frames)};
    // The trace run finds the recording's input.json and window beside the movie.
    swf::RenderCommand().run(args, out, err);
    QString got = QString::fromStdString(out.str());
    QString want = readText(dir.filePath("output.txt"));
    // Line endings and trailing newlines are evened out on both sides first, so neither can make a
    // case fail.
    got.replace("\r\n", "\n");
    want.replace("\r\n", "\n");
    while (got.endsWith('\n')) got.chop(1);
    while (want.endsWith('\n')) want.chop(1);
    // Equality comes first, so a case with approximations can still count as Exact, which main()
    // needs to notice entries that no longer need their "~".
    if (got == want) return Outcome::Exact;
    return t.approximate && closeEnough(got, want, t.epsilon) ? Outcome::Approximate
                                                              : Outcome::Failed;
}

// Test names from the list, split by the result each is allowed to have.
struct Listed {
    std::set<QString> failing;
    std::set<QString> approximate;  // the lines starting "~"
};

Listed readExpectedFailures(const QString& path) {
    Listed listed;
    for (const QString& line : readText(path).split('\n')) {
        // The name ends at the first space, so the rest of the line is free for a note: "~foo
        // rounding" puts foo among the approximate ones. trimmed() also drops the "\r" of a
        // Windows line ending.
        QString name = line.section(' ', 0, 0).trimmed();
        if (name.isEmpty() || name.startsWith('#')) continue;
        if (name.startsWith('~'))
            listed.approximate.insert(name.mid(1));
        else
            listed.failing.insert(name);
    }
    return listed;
}

void print(const char* label, const std::vector<QString>& names) {
    for (const QString& n : names) std::cout << label << n.toStdString() << "\n";
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() != 3) {
        std::cerr << "usage: avm1_conformance SUITE_DIR EXPECTED_FAILURES\n";
        return 2;
    }
    QDir suite(args[1]);
    if (!suite.exists()) {
        // A missing suite is no failure: it gets an exit code apart from 0 for success, 1 for
        // unexpected results and 2 for wrong usage.
        std::cout << "suite folder " << args[1].toStdString() << " is absent: skipped\n";
        return 77;
    }
    const Listed listed = readExpectedFailures(args[2]);
    QStringList names;
    // Folders without a test.swf are not counted as cases. Sorting by name keeps the report in the
    // same order from run to run.
    for (const QString& name : suite.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QDir(suite.filePath(name)).exists("test.swf")) names << name;
    // A case may land in several lists: an unlisted failure is in both failed and unexpected.
    std::vector<QString> failed, unexpected, fixed, inexact, exactNow;
    qsizetype exact = 0;
    for (const QString& name : names) {
        QDir dir(suite.filePath(name));
        const Outcome outcome = run(dir, readCase(dir));
        const bool failing = listed.failing.count(name) > 0;
        const bool approximate = listed.approximate.count(name) > 0;
        if (outcome == Outcome::Exact) ++exact;
        if (outcome == Outcome::Failed) failed.push_back(name);
        if (outcome == Outcome::Failed && !failing) unexpected.push_back(name);
        // A case listed as failing that now passes approximately goes here and not into inexact,
        // so an improvement cannot fail the run.
        if (outcome != Outcome::Failed && failing) fixed.push_back(name);
        if (outcome == Outcome::Approximate && !failing && !approximate) inexact.push_back(name);
        if (outcome == Outcome::Exact && approximate) exactNow.push_back(name);
    }
    // passed includes the approximate results; exact tells how many of them needed no tolerance.
    const qsizetype total = names.size(), passed = total - qsizetype(failed.size());
    std::cout << "passed " << passed << " of " << total << ", " << exact
              << " of them with exactly the recorded output\n";
    print("failed: ", failed);
    print("listed as failing but passes: ", fixed);
    print("listed as approximate but exact: ", exactNow);
    print("UNEXPECTED failure: ", unexpected);
    print("UNEXPECTED inexact output: ", inexact);
    // Entries that do better than listed are only printed. Just the two UNEXPECTED lists decide
    // the exit code.
    return unexpected.empty() && inexact.empty() ? 0 : 1;
}
