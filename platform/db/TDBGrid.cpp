#include "platform/db/TDBGrid.h"
