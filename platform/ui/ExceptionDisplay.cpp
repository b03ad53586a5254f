#include "platform/ui/ExceptionDisplay.h"
