/*
 * Reports when a window first paints, for timing start-up. MarkFirstPaint installs a probe on the
 * window only when PURCHASING_FIRST_PAINT is set. The probe watches events until the first Paint,
 * then removes itself and defers the report to a later turn of the event loop. The report prints
 * monotonic and process CPU time in nanoseconds and, for "close", closes the window. The probe is
 * a child of the window and is deleted with it.
 */
#include "shell/FirstPaint.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(QWidget* window, bool close)
        : QObject(window), m_window(window), m_close(close)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint) {
            // The filter is removed at once, so later paints never report again.
            m_window->removeEventFilter(this);
            // The window's children paint and the frame is flushed within the
            // same update; the mark follows once that has returned.
            QTimer::singleShot(0, this, [this] { report(); });
        }
        // Returning false lets the paint go on as usual.
        return false;
    }

private:
    void report()
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        // Converts to nanoseconds: 2 s and 5 ns give 2000000005.
        const auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
        std::fprintf(stderr, "first-paint %lld %lld\n", ns(ts), ns(cpu));
        std::fflush(stderr);
        // QPointer is null if the window was destroyed before the report ran, and the close is
        // then skipped.
        if (m_close && m_window)
            m_window->close();
    }

    QPointer<QWidget> m_window;
    bool m_close;
};

} // namespace

void MarkFirstPaint(QWidget* window)
{
    if (!qEnvironmentVariableIsSet("PURCHASING_FIRST_PAINT"))
        return;
    const bool close = qEnvironmentVariable("PURCHASING_FIRST_PAINT") == QLatin1String("close");
    window->installEventFilter(new FirstPaintProbe(window, close));
}

