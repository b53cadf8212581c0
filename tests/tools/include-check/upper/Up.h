#pragma once
// The upper level links the lower one.
#include "lower/Low.h"
