#pragma once

// "창고별 구매실적" print: the month's purchases per warehouse.

#include "framework/reports/ReportBands.h"

namespace ocp050 {
decl::Layout layout();
}
