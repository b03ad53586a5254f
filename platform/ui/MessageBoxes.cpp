#include "platform/ui/MessageBoxes.h"
