#include "saldek.h"
