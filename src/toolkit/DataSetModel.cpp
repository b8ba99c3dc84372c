#include "toolkit/DataSetModel.h"
