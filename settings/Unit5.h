/*
 * Declares the window that moves characters between two grids by changing their mark. After a move
 * both record sets are queried again, and the new number of selected characters is shown and
 * stored.
 */
#pragma once

#include <QLabel>
#include <QPushButton>

#include "platform/ui/TEdit.h"
#include "platform/ui/TForm.h"

class QGroupBox;
class TDBGrid;
class TImage;
class TPanel;

// The custom selection window: marks the characters of the custom range.
class TForm5 : public TForm {
    Q_OBJECT
  public:
    explicit TForm5(QWidget* owner = nullptr);

    void FormShow(QObject* Sender);
    // Does the exit button's work, so closing by the title bar also restores the learning set when
    // something is selected.
    void FormClose(QObject* Sender, TCloseAction& Action);
    void DBGrid1DblClick(QObject* Sender);
    void DBGrid2DblClick(QObject* Sender);
    void Edit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void Edit1KeyPress(QObject* Sender, QChar& Key);
    void BitBtn3Click(QObject* Sender);
    void BitBtn4Click(QObject* Sender);
    void BitBtn1Click(QObject* Sender);

    TPanel* Panel1;
    TImage* Image1;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    TDBGrid* DBGrid1;  // the selected characters
    TDBGrid* DBGrid2;  // the characters to add
    QPushButton* BitBtn1;
    QLabel* Label4;
    QPushButton* BitBtn3;
    TEdit* Edit1;
    QPushButton* BitBtn4;
    QLabel* Label2;
    QLabel* Label5;
    QLabel* Label3;

  private:
    void CreateControls();
    void CreateSelectedColumn();
    void CreateAddingColumn();
    void CreateCountSentence();
    void SetKeyboardOrder();
    void ConnectHandlers();
    // Refreshes SelectedCount, which StoreCount then writes, so this must run first.
    void Count();
    void StoreCount();
    void ReReadAfterMove();
    void LookUp(const QString& statement);
    void ClearingPass();
    // Needs a current record; ClearingPass checks for the end of the set before calling.
    void UnmarkCurrentSelected();
};

// Some handlers use this pointer instead of their own object, so it must point to the shown
// window.
extern TForm5* Form5;
