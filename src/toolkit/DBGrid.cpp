#include "toolkit/DBGrid.h"
