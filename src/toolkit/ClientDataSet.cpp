#include "toolkit/ClientDataSet.h"
