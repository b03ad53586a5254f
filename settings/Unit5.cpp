#include "settings/Unit5.h"

TForm5* Form5 = nullptr;

TForm5::TForm5(QWidget* owner) : TForm(owner) {}
