#include "support/Paths.h"
