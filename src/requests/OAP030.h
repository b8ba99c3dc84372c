#pragma once

#include "framework/screens/ZZS010.h"

class TReportViewer;

// The resolution of one purchase request, "Acts.mrd" ("결   의   서"): a
// tool window on the search base, its own buttons and search panel hidden,
// whose viewer control fills the working area. The window builds the
// argument text from the request number ("/rp [" + PURC_NO + "]") and
// opens the report at 90 % when first shown. Not modal; frees itself when
// closed.
class TfrmOAP030 : public TfrmZZS010 {
    Q_OBJECT

public:
    explicit TfrmOAP030(const QString& purcNo, QWidget* parent = nullptr);

    static QString FileName() { return QStringLiteral("Acts.mrd"); }
    QString ArgumentText() const { return m_argumentText; }

    TReportViewer* Rdviewer401;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_argumentText;
    bool m_opened = false;
};

namespace oap030 {

// Registers the built-in definition of "Acts.mrd" (again does no harm).
// Its one argument is the request number: "/rp [PURC_NO]".
void registerReport();

} // namespace oap030
