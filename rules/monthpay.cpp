#include "monthpay.h"
