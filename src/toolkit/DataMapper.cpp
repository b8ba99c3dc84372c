#include "toolkit/DataMapper.h"
