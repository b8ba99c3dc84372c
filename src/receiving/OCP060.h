#pragma once

// The receiving statement per receipt "입고명세서(합계)": one row per
// receipt and per vendor return (negative), for one vendor.

#include "framework/reports/ReportBands.h"

namespace ocp060 {
decl::Layout layout();
}
