#pragma once

#include "core/richtext/rtfreader.h"
