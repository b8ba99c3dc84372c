#include "common/Reference.h"
