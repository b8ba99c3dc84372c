#pragma once

// "미입고 현황": the lines of confirmed orders still waiting for goods, by
// order period, requesting warehouse and vendor; print OCP010.

#include "receiving/ReceivingReport.h"

namespace ocs010 {
decl::Report screen();
}

class TfrmOCS010 : public TfrmReceivingReport {
    Q_OBJECT

public:
    explicit TfrmOCS010(QWidget* parent = nullptr);
};
