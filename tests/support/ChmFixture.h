#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A real CHM file compiled by chmcmd (Debian fp-utils) from the given files
// (name → content); "toc.hhc" among them is its contents list and the first
// named page its default topic.
class ChmFixture {
  public:
    explicit ChmFixture(const QMap<QString, QByteArray>& files);

    bool Compiled() const { return error_.isEmpty(); }
    QString Error() const { return error_; }
    QString Path() const { return dir_.path() + QStringLiteral("/out/help.chm"); }

    // A small help: a nested contents list, two pages linked both ways, a
    // style sheet and a 7 × 5 picture on the first page.
    static QMap<QString, QByteArray> SampleHelp();

  private:
    QTemporaryDir dir_;
    QString error_;
};
