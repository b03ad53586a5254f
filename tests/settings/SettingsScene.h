#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "tests/support/WindowScene.h"

class QAbstractItemView;
class TADOQuery;

// What a settings window finds when the learning window opens it: the
// program's scene with the three record sets connected and opened as the
// learning window's showing leaves them, and the working settings loaded as
// the start screen loads them. Formerge names a fresh learning window, not
// shown; the settings and custom selection windows the test opens with it as
// their owner are freed with it.
class SettingsScene : public WindowScene {
  public:
    SettingsScene(const std::vector<CharacterRow>& characters, const SettingsRow& settings);
    // 名称 of every record of the set, in the set's order; the cursor stays.
    static QStringList Names(TADOQuery& set);
    // 名称 of every row a grid shows, top to bottom.
    static QStringList Names(const QAbstractItemView& grid);
    // Double-clicks the grid's row whose 名称 is `name` (the first such row),
    // or, with an empty name, the empty space below the rows.
    static void DoubleClickRow(QAbstractItemView& grid, const QString& name);
};
