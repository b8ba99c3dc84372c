#pragma once

#include "framework/screens/EntryScreen.h"

// OXI040 품목 타계정 등록: the account to which each warehouse books the
// issues of an item (OX040MS). Editing changes the account only.
class TfrmOXI040 : public TEntryScreen {
    Q_OBJECT

public:
    explicit TfrmOXI040(QWidget* parent = nullptr);
};
