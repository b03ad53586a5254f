#include "platform/ui/Desktop.h"
