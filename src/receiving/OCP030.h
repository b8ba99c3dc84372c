#pragma once

// The line-by-line receiving statement "입 고 명 세 서" (portrait): the
// receiving lines of the search with their amount totals.

#include "framework/reports/ReportBands.h"

namespace ocp030 {
decl::Layout layout();
}
