#include "platform/ui/Guard.h"
