#include "daysplit.h"
