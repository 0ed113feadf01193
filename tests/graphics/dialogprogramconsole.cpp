// Switches the console on for the dialog program, as a learner's program does by including this header.
#include "console.h"
