#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <vector>

namespace programfolder {

// A row of 表1.
struct CharacterRow {
    int number = 0;    // 编号
    int sequence = 0;  // 序号
    QString name;      // 名称
    QString fileName;  // 文件名
    QString category;  // 类别
    int grade = 0;     // 年级
    int seconds = 0;   // 秒数
    int selected = 0;  // 选中
};

// The one row of 表2, with the values a first run starts from.
struct SettingsRow {
    int rangeLevel = 1;     // 年级档
    int runCount = 0;       // 次数
    int selectedCount = 0;  // 选定错
    int repeatCount = 2;    // 复读次数
    int notice = 0;         // 注意
    int screenWidth = 0;    // 水平分辨率
    int screenHeight = 0;   // 垂直分辨率
    int refreshRate = 0;    // 刷新频率
};

class DatabaseWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes the program's encrypted database. The encryption adds a random salt,
// so two files never match byte for byte; their content does, which is what
// ContentHash identifies.
class Data0Writer {
  public:
    // Made beside `path` under another name and renamed over it when
    // complete: a failure never leaves a half-made data0.
    static void Write(const QString& path, const std::vector<CharacterRow>& characters,
                      const SettingsRow& settings, const QString& password);
    // True when the file is a database this password opens.
    static bool OpensWith(const QString& path, const QString& password);
    static QByteArray ContentHash(const std::vector<CharacterRow>& characters,
                                  const SettingsRow& settings);

  private:
    static void Fill(const QString& path, const std::vector<CharacterRow>& characters,
                     const SettingsRow& settings, const QString& password);
};

}  // namespace programfolder
