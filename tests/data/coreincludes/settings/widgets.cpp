#include "../system/cp932.h"
#include "gui/mainform.h"
