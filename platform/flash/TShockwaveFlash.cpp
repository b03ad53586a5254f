#include "platform/flash/TShockwaveFlash.h"
