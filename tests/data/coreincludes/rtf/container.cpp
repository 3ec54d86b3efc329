#include "core/model/documentmodel.h"
#include "core/system/cp932.h"
