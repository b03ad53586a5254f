#include "platform/ui/ProgramFolder.h"
