#pragma once

#include <QString>

// The paths of the program's own files, formed from the program folder at
// each use by appending a text that starts with a separator.
class ProgramFiles {
  public:
    static QString IntroMovie();  // folder + "/data/bjflash.swf"
    static QString Banner();      // folder without its separator + "/data/guanggao.gif"
    static QString HelpFile();    // folder + "/help.chm"
    static QString CharacterMovie(const QString& fileName);  // folder + "/data/" + name + ".swf"
    // temporary folder + "/devuvav.dll"; empty when there is no such folder
    static QString TemporaryMovie();
};
