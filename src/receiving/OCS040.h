#pragma once

// "거래처별 구매실적": per vendor the receipts confirmed in a period, less
// the vendor returns of the period; export and print OCP040 (the same
// figures).

#include "receiving/ReceivingReport.h"

namespace ocs040 {
decl::Report screen();
}

class TfrmOCS040 : public TfrmReceivingReport {
    Q_OBJECT

public:
    explicit TfrmOCS040(QWidget* parent = nullptr);
};
