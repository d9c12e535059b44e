#include "daycell.h"

#include <gtest/gtest.h>
