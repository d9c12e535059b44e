#include "esmall.h"
