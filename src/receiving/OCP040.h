#pragma once

// "거래처별 구매실적" print: the screen's rows (receipts less returns) with
// the count and amount totals.

#include "framework/reports/ReportBands.h"

namespace ocp040 {
decl::Layout layout();
}
