#pragma once

#include <QString>
#include <exception>
#include <string>

// The root of the program's exception family: every error a handler can raise
// carries a message meant for the user, shown by the standard exception display.
class Exception : public std::exception {
  public:
    explicit Exception(QString message)
        : message_(std::move(message)), utf8_(message_.toStdString()) {}

    // The text shown to the user.
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

  private:
    QString message_;
    std::string utf8_;
};

// A text that could not be converted to a number.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};
