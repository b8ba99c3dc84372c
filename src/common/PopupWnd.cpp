#include "common/PopupWnd.h"
