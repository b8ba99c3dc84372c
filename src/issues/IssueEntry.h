#pragma once

// The entry shape of goods leaving a warehouse (issues, transfers, other
// issues, returns to vendors): a document screen whose line panel shows the
// current stock of the issuing warehouse for the chosen item, refuses a
// quantity above it (also when a repeated item is merged into its line,
// and again at saving for the whole document, whose warehouse may have
// changed since), and posts the saved document to stock in the saving
// transaction. Each screen declares its tables, fields and texts; the
// rules that differ are its hooks.
//
// The line panel's fields by column: ITEM_CODE, ITEM_NAME, QTY (quantity),
// STOCK_QTY (current stock, shown only), REMARK.

#include "framework/screens/DocumentScreen.h"

// The lines of the shape: line number (hidden), item, standard, quantity,
// current stock, stock unit, remark; the panel with "출고수량"-like
// quantity (one decimal) and "현 재 고".
TLineEditorDecl StockLines(const QString& grid, const QString& seqColumn, const QString& stripCaption,
                           const QString& quantityCaption);

struct TIssueEntryDecl {
    TDocumentDecl doc;
    QString dateColumn = QStringLiteral("DELI_DATE");
    // The warehouse whose stock the lines take, and its lookup button.
    QString stockWarehouse = QStringLiteral("STRG_CODE");
    QString stockWarehouseButton = QStringLiteral("pbtnSTRG_CODE");
    QString stockMessage = QStringLiteral("출고 수량이 현재고 수량을 초과 하였습니다");
    // Whether lines are checked against the stock at all.
    bool checkStock = true;
    // Saved documents are posted, and an edit takes the earlier posting back
    // before posting again: while a document is edited, what it took from
    // its warehouse counts as stock too.
    bool repostsOnEdit = false;
    QString quantityField = QStringLiteral("edtQTY");
    QString remarkField = QStringLiteral("edtREMARK");
    // Confirmed documents (APPR_GUBUN "2") are neither edited nor deleted:
    // the refusals; empty: always allowed.
    QString confirmedEditRefusal;
    QString confirmedDeleteRefusal;
    // The day closing of the document's date is checked before saving.
    bool checkDayClose = true;
    // The sheet printed by bbtPrint / bbtPreview, for the listed document;
    // none: the buttons stay hidden.
    std::function<bool(const QVariantHash& record, bool preview)> print;
};

class TIssueEntryScreen : public TDocumentScreen {
    Q_OBJECT

public:
    TIssueEntryScreen(const QString& formName, TIssueEntryDecl declaration, QWidget* parent = nullptr);

protected:
    // A document number of the kind for the document date's month, drawn
    // before the transaction; an "ERR" answer refuses the save.
    QString DrawNumber(const QString& kind);
    // A posting procedure's answer: anything but "Y" is shown and rolls the
    // save (or delete) back.
    void RequirePosted(const QString& oChk);
    // The date of the document being entered.
    QString DocumentDate();
    // An input field's value as typed (the record's value for a column
    // without a field).
    QVariant InputValue(const QString& column);
    // Sets the current stock of the panel's item in the issuing warehouse.
    void RefreshStock();

    // The screen's refusals of an edit or delete (Refuse) besides the
    // declared ones.
    virtual void OnChangeRefusal(bool deleting) { Q_UNUSED(deleting); }

    void OnValidateDocument() override;
    void OnBeforeDelete() override;
    void OnNewRecord() override;
    void glEdit() override;
    // The saved lines are shown again, with the stock their posting left.
    void glSave() override;
    bool glOnKeyDown(QWidget* sender, QKeyEvent* event) override;

    const TIssueEntryDecl& IssueDeclaration() const { return m_issue; }

private:
    double stockOnDate(const QString& item);
    double availableStock(const QString& item);
    void refuseOverdraw(bool over, int line);
    void validateLine();
    void validateStock();
    void refuseConfirmed(bool deleting);
    void printSheet(bool preview);

    TIssueEntryDecl m_issue;
    // What the document being edited took when it was last posted: its
    // warehouse and quantity by item.
    QString m_postedWarehouse;
    QHash<QString, double> m_postedQty;
};
