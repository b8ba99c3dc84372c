#pragma once

#include "issues/TransferEntry.h"

// ODI020 이동출고 의뢰 등록: warehouse transfers (OD020MS kind "1").
class TfrmODI020 : public TTransferEntryScreen {
    Q_OBJECT

public:
    explicit TfrmODI020(QWidget* parent = nullptr);
};

// ODI030 이동불출 의뢰 등록: transfers-and-issues (OD020MS kind "2" with the
// To warehouse's issue of kind "2").
class TfrmODI030 : public TTransferEntryScreen {
    Q_OBJECT

public:
    explicit TfrmODI030(QWidget* parent = nullptr);
};
