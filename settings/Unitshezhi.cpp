#include "settings/Unitshezhi.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* owner) : TForm(owner) {}
