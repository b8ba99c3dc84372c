#pragma once

// "미입고 현황" print: the open order lines with their quantity totals.

#include "framework/reports/ReportBands.h"

namespace ocp010 {
decl::Layout layout();
}
