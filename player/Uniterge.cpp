#include "player/Uniterge.h"

TFormerge* Formerge = nullptr;

TFormerge::TFormerge(QWidget* owner) : TForm(owner) {}
