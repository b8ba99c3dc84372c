#include "toolkit/NumberFormat.h"
