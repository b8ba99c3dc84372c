#pragma once

#include "common/PopupWnd.h"

#include <functional>

namespace testsupport {

// What happens when a lookup window would be shown: set, it is called with
// the window instead of its modal loop (the test looks at it, types into it,
// picks or cancels it; the result is Rejected unless it picks); empty, the
// window runs as usual.
//   popups() = [&](TfrmPopupWnd& w) { ++shown; w.Cancel(); };
//   popups() = nullptr;
std::function<void(TfrmPopupWnd&)>& popups();

} // namespace testsupport
