#include "platform/db/TField.h"
