#include "platform/win32/MemoryDisplay.h"
