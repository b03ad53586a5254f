#include "platform/ui/TTimer.h"
