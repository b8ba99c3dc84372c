#pragma once

// "거래처별 검수 집계표" print: per vendor and item, a rule under each
// vendor, the amount total.

#include "framework/reports/ReportBands.h"

namespace ocp020 {
decl::Layout layout();
}
