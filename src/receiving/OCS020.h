#pragma once

// "거래처별 검수 집계표": quantities and amounts received in an inspection
// period per vendor and item; export and print OCP020.

#include "receiving/ReceivingReport.h"

namespace ocs020 {
decl::Report screen();
}

class TfrmOCS020 : public TfrmReceivingReport {
    Q_OBJECT

public:
    explicit TfrmOCS020(QWidget* parent = nullptr);
};
