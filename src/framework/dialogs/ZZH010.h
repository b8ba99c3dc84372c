#pragma once

#include "framework/dialogs/ZZH000.h"

// A dialog with a search panel on top: F3 (or the button) searches. The
// handler only stops silently while the button is hidden or disabled;
// dialogs search after calling it:
//
//   void DoSearch() override { TfrmZZH010::DoSearch(); OpenDataSet(*cdsQuery, db::dbsDB(), sql, params); }
class TfrmZZH010 : public TfrmZZH000 {
    Q_OBJECT

public:
    explicit TfrmZZH010(const QString& formName, QWidget* parent = nullptr);

    QFrame* panSearch;
    QHBoxLayout* searchLayout; // search fields go before the stretch
    QPushButton* bbtSearch;

public slots:
    void bbtSearchClick();

protected:
    virtual void DoSearch();
};
