#pragma once

#include <QByteArray>
#include <optional>

// Gives an environment variable a value (or removes it, with no value) for
// as long as the guard lives, then puts back what was there before, an
// unset variable staying unset, whether or not the test's checks passed.
class EnvironmentVariableGuard {
  public:
    EnvironmentVariableGuard(const char* name, const std::optional<QByteArray>& value)
        : name_(name), previous_(Read(name)) {
        Write(value);
    }
    ~EnvironmentVariableGuard() { Write(previous_); }
    EnvironmentVariableGuard(const EnvironmentVariableGuard&) = delete;
    EnvironmentVariableGuard& operator=(const EnvironmentVariableGuard&) = delete;

  private:
    static std::optional<QByteArray> Read(const char* name) {
        if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
        return qgetenv(name);
    }
    void Write(const std::optional<QByteArray>& value) const {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }

    const char* name_;
    std::optional<QByteArray> previous_;
};
