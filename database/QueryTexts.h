#pragma once

#include <QString>

// Every text the windows re-query a record set with, quoted exactly once.
// The blanks are part of the texts: several differ only in them.
namespace query {

inline const QString kSettingsRow = QStringLiteral("select * from 表2 ");
inline const QString kEveryCharacter = QStringLiteral("select * from 表1  ");
inline const QString kEveryCharacterByNumber = QStringLiteral("select * from 表1  order by 编号");
inline const QString kSelected = QStringLiteral("select * from 表1 where 选中=1 ");
inline const QString kSelectedByNumber =
    QStringLiteral("select * from 表1 where 选中=1 order by 编号");
inline const QString kNotSelectedOnOpening = QStringLiteral("select * from 表1 where 选中=0");
inline const QString kNotSelected = QStringLiteral("select * from 表1 where 选中=0 ");

// The grade of the range in effect; N may be any number, a negative one included.
inline QString GradeInEffect(int grade) {
    return QStringLiteral("select * from 表1 where 年级=") + QString::number(grade) +
           QStringLiteral(" order by 编号");
}

// The grade chosen in the settings window, index 0 to 5.
inline const QString kChosenGrade[6] = {
    QStringLiteral("select * from 表1 where 年级= 1 order by 编号"),
    QStringLiteral("select * from 表1 where 年级= 2 order by 编号"),
    QStringLiteral("select * from 表1 where 年级= 3 order by 编号"),
    QStringLiteral("select * from 表1 where 年级= 4 order by 编号"),
    QStringLiteral("select * from 表1 where 年级= 5 order by 编号"),
    QStringLiteral("select * from 表1 where 年级= 6 order by 编号"),
};

// Lookups by the typed text, which only ever travels as a bound parameter.
// instr() takes it literally: no wildcard in it means anything.
inline const QString kLookupParameter = QStringLiteral("text");
inline const QString kLookupByName = QStringLiteral("select * from 表1 where 名称 = :text");
inline const QString kLookupByPartOfName =
    QStringLiteral("select * from 表1 where instr(名称, :text) > 0");

}  // namespace query
