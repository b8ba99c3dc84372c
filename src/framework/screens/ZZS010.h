#pragma once

#include "framework/screens/ZZI000.h"

// The search-and-print screen: a search panel with the search button, and
// print and preview buttons in the button bar. F3 searches, F11 prints,
// Shift+F11 previews. The handlers only clear the status message and stop
// silently while their button is hidden or disabled; screens extend them:
//
//   void DoSearch() override { TfrmZZS010::DoSearch(); ...open the report...; }
class TfrmZZS010 : public TfrmZZI000 {
    Q_OBJECT

public:
    explicit TfrmZZS010(const QString& formName, QWidget* parent = nullptr);

    QFrame* panSearch;
    QHBoxLayout* searchLayout; // search fields go before the stretch
    QPushButton* bbtSearch;
    QPushButton* bbtPrint;
    QPushButton* bbtPreview;

public slots:
    void bbtSearchClick();
    void bbtPrintClick();
    void bbtPreviewClick();

protected:
    // The bodies of the handlers, run inside Run(); overrides call the base
    // first.
    virtual void DoSearch();
    virtual void DoPrint();
    virtual void DoPreview();
};
