#pragma once

// "검수 명세서": the receiving lines of an inspection period by vendor,
// warehouse, item class and item; prints the line statement OCP030 or the
// statement per receipt OCP060 (both to the preview), and opens the
// food-ingredient viewer reports OCP080 and OCP100.

#include "framework/reports/ReportViewer.h"
#include "receiving/ReceivingReport.h"

#include <QPointer>

class QPushButton;

namespace ocs030 {
decl::Report screen();
}

class TfrmOCS030 : public TfrmReceivingReport {
    Q_OBJECT

public:
    explicit TfrmOCS030(QWidget* parent = nullptr);

    QPushButton* bbtPrint_All;
    QPushButton* bbtPrint_ITEM;
    // The viewer window the last click opened (null before any).
    TfrmReportViewer* LastViewer() const { return m_viewer; }

public slots:
    void bbtPrint_AllClick();
    void bbtPrint_ITEMClick();

protected:
    void PrintLayout(bool preview) override;

private:
    QPointer<TfrmReportViewer> m_viewer;
};
