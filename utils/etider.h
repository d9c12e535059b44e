#pragma once
// Times of day and spans as text and back, the start-up clock stamp and the
// calendar helpers: the chief header of the time utilities, one unit each.

#include "calendar.h"
#include "clockstamp.h"
#include "timecodes.h"
#include "timetext.h"
#include "typedtime.h"
