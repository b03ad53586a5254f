#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace programfolder {

class HelpCompileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Compiles the built-in help pages (Qt resources under :/help) into a CHM
// file with Debian's chmcmd, the compile time taken out so the same pages
// always give the same bytes.
class HelpCompiler {
  public:
    // Throws HelpCompileError when chmcmd is missing or fails.
    static QByteArray Compile();
    static QString CompilerPath();

  private:
    static void ExtractPages(const QString& folder);
    static void RunCompiler(const QString& folder);
};

}  // namespace programfolder
