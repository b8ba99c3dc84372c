#pragma once

// The contract price report "danga.mrd" (계약단가): the confirmed prices of
// an item and vendor registered in a period, one line per price. Its
// arguments: "/rp [item code][vendor code][from][to]", dates as digits
// ("20261213"); an empty code matches every item (vendor).

namespace oxp030 {

// Registers the built-in definition of "danga.mrd" (once is enough; again
// does no harm).
void registerReport();

} // namespace oxp030
