#include "platform/db/TADOQuery.h"
