#pragma once

// "기간별 입고 단가 조회": for one year, the monthly receiving price of each
// item per vendor (twelve month columns), by item class; export only.

#include "receiving/ReceivingReport.h"

namespace ocs070 {
decl::Report screen();
}

class TfrmOCS070 : public TfrmReceivingReport {
    Q_OBJECT

public:
    explicit TfrmOCS070(QWidget* parent = nullptr);

protected:
    void CheckSearch(const QVariantHash& values) override;
};
