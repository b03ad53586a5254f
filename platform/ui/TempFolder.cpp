#include "platform/ui/TempFolder.h"
