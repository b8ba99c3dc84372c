#include "toolkit/DateEdit.h"
