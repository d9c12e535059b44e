#include "etider.h"
