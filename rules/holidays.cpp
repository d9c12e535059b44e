#include "holidays.h"
