/*
 * Compiles a set of in-memory files into a CHM help file with the external chmcmd tool. The
 * constructor writes the files under a working directory, adds a project file that lists them and
 * runs the compiler there; a failure ends up as text in error_ and is not thrown. SampleHelp
 * supplies a small linked set of pages to pass in.
 */
#include "tests/support/ChmFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

ChmFixture::ChmFixture(const QMap<QString, QByteArray>& files) {
    const QString chmcmd = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    if (chmcmd.isEmpty()) {
        error_ = QStringLiteral("chmcmd is not installed (Debian fp-utils)");
        return;
    }
    // Paths in the project are relative, so the compiler has to run in the directory the files are
    // written to.
    QByteArray project =
        "[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=out/help.chm\n"
        "Contents file=toc.hhc\nDisplay compile progress=No\n";
    QByteArray list = "\n[FILES]\n";
    for (auto file = files.begin(); file != files.end(); ++file) {
        const QString path = dir_.filePath(file.key());
        // Keys may name subfolders, such as pages/second.html, which must exist before the file
        // can be opened.
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            error_ = QStringLiteral("cannot write ") + path;
            return;
        }
        out.write(file.value());
        // The contents file is already named in the options, so it stays out of the file list.
        if (file.key() != QStringLiteral("toc.hhc")) list += file.key().toUtf8() + '\n';
    }
    QDir(dir_.path()).mkpath(QStringLiteral("out"));
    QFile hhp(dir_.filePath(QStringLiteral("help.hhp")));
    if (!hhp.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("cannot write the project file");
        return;
    }
    hhp.write(project + list);
    // The file object outlives the compiler run, so it is closed here to get buffered text onto
    // disk first.
    hhp.close();
    QProcess compiler;
    compiler.setWorkingDirectory(dir_.path());
    compiler.setProcessChannelMode(QProcess::MergedChannels);
    compiler.start(chmcmd, {QStringLiteral("help.hhp")});
    // A compiler that cannot start or takes over a minute counts as failed, as does a zero exit
    // code without an output file. The merged channels put error output into the message too.
    if (!compiler.waitForFinished(60000) || compiler.exitCode() != 0 || !QFile::exists(Path()))
        error_ = QStringLiteral("chmcmd failed: ") + QString::fromLocal8Bit(compiler.readAll());
}

QMap<QString, QByteArray> ChmFixture::SampleHelp() {
    // Unequal sides make swapped width and height noticeable.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The head element stays open; each page adds its title and closes it.
    const QByteArray head =
        "<html><head><meta http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=utf-8\">";
    // The second page sits in a subfolder and below the first in the contents, so links and
    // pictures need both downward and ../ paths.
    return {
        {QStringLiteral("toc.hhc"),
         "<html><body><object type=\"text/site properties\"></object><ul>"
         "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"入门\">"
         "<param name=\"Local\" value=\"index.html\"></object>"
         "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"第二页\">"
         "<param name=\"Local\" value=\"pages/second.html\"></object></ul>"
         "</ul></body></html>"},
        {QStringLiteral("index.html"),
         head + "<title>第一页</title><link rel=\"stylesheet\" href=\"style.css\"></head><body>"
                "<p><img src=\"pictures/dot.png\"></p><p><a href=\"pages/second.html\">下一页</a>"
                "</p></body></html>"},
        {QStringLiteral("pages/second.html"),
         head + "<title>第二页</title></head><body><p><a href=\"../index.html\">回到第一页</a>"
                "</p><p><img src=\"../pictures/dot.png\"></p></body></html>"},
        {QStringLiteral("style.css"), "p { margin: 4px; }\n"},
        {QStringLiteral("pictures/dot.png"), png},
    };
}
