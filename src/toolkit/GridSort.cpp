#include "toolkit/GridSort.h"
