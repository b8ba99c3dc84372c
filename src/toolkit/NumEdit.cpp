#include "toolkit/NumEdit.h"
