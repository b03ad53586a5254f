/*
 * Builds the state in which a settings window opens and offers ways to read and click its grids.
 * The constructor resets the working settings, creates the learning window, connects and opens the
 * three record sets, and only then copies the stored settings to the globals. Names reads 名称 from
 * a record set or a grid, and DoubleClickRow uses the grid form to find its row.
 */
#include "tests/settings/SettingsScene.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include "database/QueryTexts.h"
#include "database/RecordSetSteps.h"
#include "database/Unit3.h"
#include "database/WorkingSettings.h"
#include "platform/db/TADOQuery.h"
#include "platform/flash/TShockwaveFlash.h"
#include "platform/ui/TForm.h"
#include "player/Uniterge.h"
#include "settings/Unit5.h"
#include "settings/Unitshezhi.h"

namespace {
constexpr int kNameColumn = 1;  // both custom-selection grids show 编号, 名称, 选中
}

SettingsScene::SettingsScene(const std::vector<CharacterRow>& characters,
                             const SettingsRow& settings)
    : WindowScene(characters, settings) {
    ResetWorkingSettings();
    MakeLearningWindow();
    // A set needs its connection string before the Requery calls below can open it.
    for (TADOQuery* set : {DataModule6->ADOQuery1, DataModule6->ADOQuery2, DataModule6->ADOQuery3})
        ApplyConnectionString(*set);
    Requery(*DataModule6->ADOQuery2, query::kSettingsRow);
    Requery(*DataModule6->ADOQuery3, query::kEveryCharacter);
    Requery(*DataModule6->ADOQuery1, query::kEveryCharacterByNumber);
    SelectedCount = ReadSetting(QStringLiteral("选定错"));
    RangeLevel = ReadSetting(QStringLiteral("年级档"));
    RepeatCount = ReadSetting(QStringLiteral("复读次数"));
}

QStringList SettingsScene::Names(TADOQuery& set) {
    QStringList names;
    if (!set.Active()) return names;
    int column = -1;
    for (int c = 0; c < set.FieldCount(); ++c)
        if (set.Field(c)->FieldName() == QStringLiteral("名称")) column = c;
    for (int row = 0; row < set.RecordCount(); ++row)
        names.append(set.CellValue(row, column).toString());
    return names;
}

QStringList SettingsScene::Names(const QAbstractItemView& grid) {
    QStringList names;
    const QAbstractItemModel& model = *grid.model();
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.index(row, kNameColumn).data().toString());
    return names;
}

void SettingsScene::DoubleClickRow(QAbstractItemView& grid, const QString& name) {
    // Five pixels above the viewport's lower edge, which is below the rows only while they do not
    // fill the grid.
    QPoint point(5, grid.viewport()->height() - 5);
    if (!name.isEmpty()) {
        const int row = Names(grid).indexOf(name);
        if (row < 0) qFatal("no row %s in the grid", qPrintable(name));
        // Scrolled into view first, as visualRect gives a point outside the viewport for a row
        // that is scrolled away.
        grid.scrollTo(grid.model()->index(row, kNameColumn));
        point = grid.visualRect(grid.model()->index(row, kNameColumn)).center();
    }
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, point);
}
