#pragma once

// The closing screens: a month field, "마감" (bbEnd) and "마감취소"
// (bbtEnd_Cancel) beside the search button; the periods (months or days)
// at the left (rgdEnd, a tick column first), the costs of the current
// period at the right (rgdItem, sorted by a title click); each grid counts
// its rows under "갯수". None of the entry states is used: New, Edit,
// Delete, Save, Cancel, the input panel and the record navigation are
// hidden.

#include "framework/screens/ZOI010.h"
#include "framework/support/LineEditor.h"

class TDateEdit;
class TRealGrid;

struct TCloseDecl {
    QString caption;
    QString monthCaption;             // "마감년월"
    bool tickShown = false;           // the tick column is shown and ticked by the user
    QList<TLineColumn> periodColumns; // after the tick column "CHK"
    QList<TLineColumn> itemColumns;
    // The right grid follows the current row (true) or a double click.
    bool itemsFollowRow = true;
};

class TCloseScreen : public TfrmZOI010 {
    Q_OBJECT

public:
    TCloseScreen(const QString& formName, TCloseDecl declaration, QWidget* parent = nullptr);

    TDateEdit* medYYMM = nullptr;
    QPushButton* bbEnd = nullptr;
    QPushButton* bbtEnd_Cancel = nullptr;
    TRealGrid* rgdEnd = nullptr;
    TRealGrid* rgdItem = nullptr;

public slots:
    void bbEndClick();
    void bbtEnd_CancelClick();

protected:
    // The periods of the month field's digits ("" or "YYYYMM"), by field.
    virtual QList<QVariantHash> Periods(const QString& yymm) = 0;
    // The costs of the period in row `row` of the left grid.
    virtual QList<QVariantHash> Items(int row) = 0;
    virtual void Close() = 0;
    virtual void Cancel() = 0;
    // After the left grid was filled.
    virtual void OnPeriodsShown() {}

    // The month field's text "YYYY-MM" and its digits "YYYYMM".
    QString MonthText() const;
    QString MonthDigits() const;
    // Refills the right grid for the current left row (empties it without one).
    void ShowItems();
    // Buttons and search usable or not, while a long work runs.
    void SetBusy(bool busy);

    void glSelect() override;
    void glOnExitEvent(QWidget* sender) override;

private:
    void build();

    TCloseDecl m_decl;
    bool m_loading = false;
};
