#pragma once

#include <QString>

// The application's standard exception display: a stop box captioned with
// the application title.
class ExceptionDisplay {
  public:
    // The message as shown: "." appended when its last character sorts after ".".
    static QString TextFor(const QString& message);
    // The application title: the program file's name without its extension.
    static QString ApplicationTitle();
    static void Show(const QString& message);
};
