#pragma once

#include "framework/reports/ZZP010.h"

// The landscape report layout: TfrmZZP010 on A4 landscape, with the same
// title band, page footer and print convention.
class TfrmZZP020 : public TfrmZZP010 {
    Q_OBJECT

public:
    explicit TfrmZZP020(const QString& formName, QObject* parent = nullptr);
};
