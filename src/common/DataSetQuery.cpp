#include "common/DataSetQuery.h"
