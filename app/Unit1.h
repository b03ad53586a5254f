/*
 * Declares a form that keeps its child controls as public pointers and has public handlers of one
 * shape, each given the sender as a QObject; one global pointer gives other code access to it.
 */
#pragma once

#include <QPushButton>

#include "platform/ui/TForm.h"

// Pointers need no more than these declarations; code that calls into one of these controls must
// include its full header.
class TImage;
class TPanel;
class TShockwaveFlash;

// The start screen, the program's main window.
class TForm1 : public TForm {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* owner = nullptr);

    void FormShow(QObject* Sender);
    void FormResize(QObject* Sender);
    void BitBtn1Click(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);
    void BitBtn4Click(QObject* Sender);
    void Image1Click(QObject* Sender);

    TPanel* Panel2;
    TImage* Image2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    TPanel* Panel3;
    TImage* Image3;
    TPanel* Panel4;
    TImage* Image4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    TPanel* Panel1;
    TShockwaveFlash* ShockwaveFlash1;
    TPanel* Panel5;
    TImage* Image1;

  private:
    void CreateControls();
    void ConnectHandlers();
    void LoadWorkingSettings();
    void CountRun();
    void LoadIntroMovie();
    void LoadBanner();
};

extern TForm1* Form1;
