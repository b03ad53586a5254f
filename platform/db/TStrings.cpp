#include "platform/db/TStrings.h"
