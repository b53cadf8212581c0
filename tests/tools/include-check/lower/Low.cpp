#include "lower/Low.h"

#include "upper/Up.h"
