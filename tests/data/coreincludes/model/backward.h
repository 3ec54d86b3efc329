#pragma once

#include "core/kpa/kpareader.h"
#include "core/system/cp932.h"
