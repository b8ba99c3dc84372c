#pragma once

class QWidget;

// Start-up measurement. With PURCHASING_FIRST_PAINT set in the environment,
// the first paint of `window` writes one line to standard error:
//   first-paint <monotonic clock, ns> <CPU time of the process so far, ns>
// so that a runner that noted the same clock before starting the program
// knows how long the start took, and how much of it was work. With the value "close" the window is then
// closed as if the user had closed it. Without the variable nothing is
// installed.
void MarkFirstPaint(QWidget* window);
