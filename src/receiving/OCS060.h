#pragma once

// "품목별 검수 집계표": quantities and amounts received in an inspection
// period per item, by item class; export only.

#include "receiving/ReceivingReport.h"

namespace ocs060 {
decl::Report screen();
}

class TfrmOCS060 : public TfrmReceivingReport {
    Q_OBJECT

public:
    explicit TfrmOCS060(QWidget* parent = nullptr);
};
