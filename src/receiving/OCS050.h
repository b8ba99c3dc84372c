#pragma once

// "창고별 구매실적": per warehouse the receipts confirmed in one month;
// export and print OCP050.

#include "receiving/ReceivingReport.h"

namespace ocs050 {
decl::Report screen();
}

class TfrmOCS050 : public TfrmReceivingReport {
    Q_OBJECT

public:
    explicit TfrmOCS050(QWidget* parent = nullptr);
};
