#pragma once

// "구매 발주서 출력": the confirmed orders of a period by vendor and number,
// the chosen order's lines under them, and its prints: the order form
// (TfrmOBP010) to the printer ("출력(F11)") or the preview ("미리보기"), and
// the contract order form ("계약발주서", TfrmOBP015) in a viewer window.

#include "framework/screens/ReportScreen.h"

class QPushButton;

class TfrmOBS010 : public TReportScreen {
    Q_OBJECT

public:
    explicit TfrmOBS010(QWidget* parent = nullptr);

    QPushButton* bbtPrint_All;

    // The order form of the last print or preview (null before any).
    std::shared_ptr<const TPreparedReport> LastForm() const { return m_lastForm; }

public slots:
    void bbtPrint_AllClick();

protected:
    void CheckSearch(const QVariantHash& values) override;
    void glSelect() override;
    void PrintLayout(bool preview) override;

private:
    // Search values with the chosen order's fields; aborts silently
    // without one.
    QVariantHash chosenOrder() const;

    std::shared_ptr<const TPreparedReport> m_lastForm;
};
