// Runs every folder of the recorded ActionScript suite through the
// swfrender command's `--trace` (in this process: starting 336 programs
// costs far more than running the movies) and compares the output with the
// recording.
//   avm1_conformance SUITE_DIR EXPECTED_FAILURES
// Fails when a test that is not listed as expected to fail fails; prints
// the listed ones that now pass so the list can shrink.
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
struct TestCase {
    QString name;
    int frames = 1;
    bool approximate = false;
    double epsilon = 0;
    QString viewport;  // as swfrender's --viewport takes it; empty: the stage
};

QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

TestCase readCase(const QDir& dir) {
    TestCase t;
    t.name = dir.dirName();
    QString toml = readText(dir.filePath("test.toml"));
    QRegularExpression frames(R"(^\s*num_(?:frames|ticks)\s*=\s*(\d+))",
                              QRegularExpression::MultilineOption);
    if (auto m = frames.match(toml); m.hasMatch()) t.frames = m.captured(1).toInt();
    t.approximate = toml.contains("[approximations]");
    QRegularExpression epsilon(R"(^\s*epsilon\s*=\s*([\d.eE+-]+))",
                               QRegularExpression::MultilineOption);
    if (auto m = epsilon.match(toml); m.hasMatch()) t.epsilon = m.captured(1).toDouble();
    // The window the recording's pointer moved in.
    QRegularExpression viewport(
        R"(viewport_dimensions\s*=\s*\{\s*width\s*=\s*(\d+)\s*,\s*height\s*=\s*(\d+)\s*,\s*scale_factor\s*=\s*([\d.]+))");
    if (auto m = viewport.match(toml); m.hasMatch())
        t.viewport = m.captured(1) + "x" + m.captured(2) + "@" + m.captured(3);
    return t;
}

// Lines equal but for numbers that differ by at most epsilon.
bool closeEnough(const QString& got, const QString& want, double epsilon) {
    static const QRegularExpression number(R"(-?\d+(?:\.\d+)?(?:e[+-]?\d+)?)");
    QStringList gotLines = got.split('\n'), wantLines = want.split('\n');
    if (gotLines.size() != wantLines.size()) return false;
    for (qsizetype i = 0; i < gotLines.size(); ++i) {
        const QString &g = gotLines[i], &w = wantLines[i];
        if (g == w) continue;
        auto gm = number.globalMatch(g), wm = number.globalMatch(w);
        qsizetype gAt = 0, wAt = 0;
        while (gm.hasNext() && wm.hasNext()) {
            auto a = gm.next(), b = wm.next();
            if (g.mid(gAt, a.capturedStart() - gAt) != w.mid(wAt, b.capturedStart() - wAt))
                return false;
            if (std::fabs(a.captured().toDouble() - b.captured().toDouble()) > epsilon)
                return false;
            gAt = a.capturedEnd();
            wAt = b.capturedEnd();
        }
        if (gm.hasNext() || wm.hasNext() || g.mid(gAt) != w.mid(wAt)) return false;
    }
    return true;
}

bool passes(const QDir& dir, const TestCase& t) {
    std::ostringstream out, err;
    QStringList args{"--trace", dir.filePath("test.swf"), "--frames", QString::number(t.frames)};
    if (dir.exists("input.json")) args << "--input" << dir.filePath("input.json");
    if (!t.viewport.isEmpty()) args << "--viewport" << t.viewport;
    swf::RenderCommand().run(args, out, err);
    QString got = QString::fromStdString(out.str());
    QString want = readText(dir.filePath("output.txt"));
    got.replace("\r\n", "\n");
    want.replace("\r\n", "\n");
    while (got.endsWith('\n')) got.chop(1);
    while (want.endsWith('\n')) want.chop(1);
    if (got == want) return true;
    return t.approximate && closeEnough(got, want, t.epsilon);
}

std::set<QString> readExpectedFailures(const QString& path) {
    std::set<QString> names;
    for (const QString& line : readText(path).split('\n')) {
        QString name = line.section(' ', 0, 0).trimmed();
        if (!name.isEmpty() && !name.startsWith('#')) names.insert(name);
    }
    return names;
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
        std::cout << "suite folder " << args[1].toStdString() << " is absent: skipped\n";
        return 77;
    }
    std::set<QString> expected = readExpectedFailures(args[2]);
    QStringList names;
    for (const QString& name : suite.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QDir(suite.filePath(name)).exists("test.swf")) names << name;
    std::vector<char> ok;
    for (const QString& name : names) {
        QDir dir(suite.filePath(name));
        ok.push_back(passes(dir, readCase(dir)));
    }
    std::vector<QString> failed, unexpected, fixed;
    for (qsizetype i = 0; i < names.size(); ++i) {
        bool listed = expected.count(names[i]) > 0;
        if (!ok[size_t(i)]) failed.push_back(names[i]);
        if (!ok[size_t(i)] && !listed) unexpected.push_back(names[i]);
        if (ok[size_t(i)] && listed) fixed.push_back(names[i]);
    }
    qsizetype total = names.size();
    std::cout << "passed " << (total - qsizetype(failed.size())) << " of " << total << "\n";
    for (const QString& n : failed) std::cout << "failed: " << n.toStdString() << "\n";
    for (const QString& n : fixed)
        std::cout << "listed as failing but passes: " << n.toStdString() << "\n";
    for (const QString& n : unexpected)
        std::cout << "UNEXPECTED failure: " << n.toStdString() << "\n";
    return unexpected.empty() ? 0 : 1;
}
