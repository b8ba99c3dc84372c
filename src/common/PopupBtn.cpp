#include "common/PopupBtn.h"
