#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <vector>

// Takes the write permission of files and folders away for as long as it
// lives, so that the kernel itself refuses writes: the write bits are
// cleared, and a process running as root also lowers its file-permission
// override (CAP_DAC_OVERRIDE) on this thread, so the bits hold for it too.
// Everything is given back when it goes, also after a failed check.
class WriteProtection {
  public:
    explicit WriteProtection(const QStringList& paths);
    ~WriteProtection();
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

    // Empty when the protection holds; else why it could not be set up.
    const QString& Failure() const { return failure_; }

  private:
    bool LowerOverride();
    void RaiseOverride();

    std::vector<std::pair<QString, QFileDevice::Permissions>> saved_;
    bool lowered_ = false;
    QString failure_;
};
