#pragma once

#include <QString>
#include <QVariant>

// One row of the character table as a test lays it down. A null QVariant
// stands for an empty value.
struct CharacterRow {
    int number = 0;
    int runningNumber = 0;
    QString name;
    QString fileName;
    QString category = QStringLiteral("字");
    int grade = 1;
    QVariant seconds = 5;
    QVariant selected = 0;
};

// The settings row; null values stand for empty fields.
struct SettingsRow {
    QVariant rangeLevel = 1;
    QVariant runs = 0;
    QVariant selectedCount = 0;
    QVariant repeatCount = 2;
    QVariant attention = 0;
    QVariant width = 0;
    QVariant height = 0;
    QVariant rate = 0;
};
