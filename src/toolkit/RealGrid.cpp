#include "toolkit/RealGrid.h"
