#include "platform/ui/TForm.h"
