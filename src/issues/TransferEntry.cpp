/*
 * Declares the transfer entry screen on top of TIssueEntryScreen: the search fields, list, input
 * fields and stock lines, with lines read and written through transfers and printing through
 * odp020. TTransferEntryScreen hooks the save in order. OnValidateDocument draws the numbers of a
 * new document, and OnBeforeWriteDocument stamps them and the confirmation into the header row.
 * OnAfterWriteLines writes the companion issue of a transfer-and-issue, then posts the transfer.
 * m_newMoveNo and m_newDeliNo carry the drawn numbers from validation to writing. m_deletedDeliNo
 * carries the issue number from OnBeforeDelete to OnAfterDeleteDocument.
 */
#include "issues/TransferEntry.h"

#include "common/Session.h"
#include "database/procedures/Procedures.h"
#include "issues/ODP020.h"
#include "issues/sql/Issues.h"
#include "issues/sql/Transfers.h"
#include "toolkit/DateEdit.h"

using namespace decl;

namespace {

// Widths of the lookup's code and name columns.
const QStringList kWarehouseWidths{QStringLiteral("8"), QStringLiteral("30")};

// With suffix "_S" and column FROM_STRG_CODE this builds edtFROM_STRG_CODE_S, three upper-case
// characters, with lookup button pbtnFROM_STRG_CODE_S. Its name field is edtFROM_STRG_CODE_NM_S,
// bound to FROM_STRG_CODE_NM.
Field warehouse(const QString& suffix, const QString& caption, const QString& column)
{
    return Code(QStringLiteral("edt") + column + suffix, caption, column, 40)
        .length(3)
        .upperCase()
        .lookup(issues::warehouseLookup, QStringLiteral("pbtn") + column + suffix, kWarehouseWidths)
        .name(QStringLiteral("edt") + column + QStringLiteral("_NM") + suffix, column + QStringLiteral("_NM"), 120);
}

QList<TDBGridColumn> listColumns(const TTransferTexts& t)
{
    // A plain transfer shows both warehouse codes; any other kind hides them and shows DELI_NO
    // instead.
    if (t.kind == transfers::Transfer)
        return {
            TDBGridColumn("MOVE_DATE", "출고일자", 80).align(Qt::AlignCenter).footerCount(),
            TDBGridColumn("MOVE_NO", "이동번호", 110).align(Qt::AlignCenter),
            TDBGridColumn("FROM_STRG_CODE", "From창고", 60).align(Qt::AlignCenter),
            {"FROM_STRG_CODE_NM", "From 창고명", 120},
            TDBGridColumn("TO_STRG_CODE", "To창고", 60).align(Qt::AlignCenter),
            {"TO_STRG_CODE_NM", "To 창고명", 120},
            TDBGridColumn("MOVE_NUM", "이동넘버", 40).hide(),
            TDBGridColumn("MOVE_GUBUN", "출고구분CD", 40).hide(),
            TDBGridColumn("MOVE_GUBUN_NM", "출고구분", 70).align(Qt::AlignCenter),
            TDBGridColumn("APPR_GUBUN", "확정구분코드", 40).hide(),
            TDBGridColumn("APPR_GUBUN_NM", "확정구분", 70).align(Qt::AlignCenter),
            TDBGridColumn("APPR_DATE", "확정일자", 80).align(Qt::AlignCenter),
        };
    return {
        TDBGridColumn("MOVE_DATE", "불출일자", 80).align(Qt::AlignCenter).footerCount(),
        TDBGridColumn("MOVE_NO", "불출번호", 110).align(Qt::AlignCenter),
        TDBGridColumn("FROM_STRG_CODE", "불출창고CD", 60).hide(),
        {"FROM_STRG_CODE_NM", "불출창고명", 120},
        TDBGridColumn("DELI_NO", "출고번호", 110).align(Qt::AlignCenter),
        TDBGridColumn("TO_STRG_CODE", "출고창고CD", 60).hide(),
        {"TO_STRG_CODE_NM", "출고창고명", 120},
        TDBGridColumn("MOVE_NUM", "이동넘버", 40).hide(),
        TDBGridColumn("MOVE_GUBUN", "출고구분CD", 40).hide(),
        TDBGridColumn("MOVE_GUBUN_NM", "출고구분", 70).align(Qt::AlignCenter),
        TDBGridColumn("DELI_NUM", "출고넘버", 40).hide(),
        TDBGridColumn("APPR_GUBUN", "확정구분코드", 40).hide(),
        TDBGridColumn("APPR_GUBUN_NM", "확정구분", 70).align(Qt::AlignCenter),
        TDBGridColumn("APPR_DATE", "확정일자", 80).align(Qt::AlignCenter),
    };
}

TEntryDecl header(const TTransferTexts& t)
{
    TEntryDecl d;
    d.caption = t.caption;
    d.table = QStringLiteral("OD020MS");
    // Changes are watched on APPR_GUBUN and APPR_DATE, with the number caption and MOVE_NO passed
    // to the guard.
    d.guard = changeguard::on({QStringLiteral("APPR_GUBUN"), QStringLiteral("APPR_DATE")}, t.numberCaption, QStringLiteral("MOVE_NO"));
    d.dataSet = QStringLiteral("cdsOD020MS");
    d.grid = QStringLiteral("rgdOD020MS");
    d.search = {
        Date(QStringLiteral("medMOVE_DATE_S"), QStringLiteral("이동기간"), QStringLiteral("MOVE_DATE_S"), 84),
        Date(QStringLiteral("medMOVE_DATE_E"), QStringLiteral("~"), QStringLiteral("MOVE_DATE_E"), 84).beside(),
        warehouse(QStringLiteral("_S"), t.fromCaption, QStringLiteral("FROM_STRG_CODE")),
        warehouse(QStringLiteral("_S"), t.toCaption, QStringLiteral("TO_STRG_CODE")),
    };
    d.openEmptyBy = QStringLiteral("edtFROM_STRG_CODE_S");
    d.columns = listColumns(t);
    // Date and both warehouses are fixed on edit, so an existing transfer keeps its date and its
    // From and To warehouses.
    d.input = {
        Date(QStringLiteral("medMOVE_DATE"), t.dateCaption, QStringLiteral("MOVE_DATE"), 84)
            .fixedOnEdit()
            .required(QStringLiteral("이동일자는 반드시 입력하세요")),
        warehouse(QString(), t.fromCaption, QStringLiteral("FROM_STRG_CODE")).fixedOnEdit().required(t.fromMessage).beside(),
        warehouse(QString(), t.toCaption, QStringLiteral("TO_STRG_CODE")).fixedOnEdit().required(t.toMessage).beside(),
        Display(QStringLiteral("edtMOVE_NO"), t.numberCaption, QStringLiteral("MOVE_NO"), 110),
    };
    // Only a transfer-and-issue has a DELI_NO to display, placed beside the move number.
    if (t.kind == transfers::TransferAndIssue)
        d.input << Display(QStringLiteral("edtDELI_NO"), QStringLiteral("출고번호"), QStringLiteral("DELI_NO"), 110).beside();
    d.entryFocus = QStringLiteral("edtFROM_STRG_CODE");
    // kind is copied so the lambda captures a value, not the texts reference it would otherwise
    // outlive.
    const QString kind = t.kind;
    d.list = [kind](TClientDataSet& cds, db::Database& db, const QVariantHash& search) {
        transfers::openList(cds, db, search, kind);
    };
    return d;
}

TIssueEntryDecl declaration(const TTransferTexts& t)
{
    TIssueEntryDecl d;
    d.doc.header = header(t);
    // Lines are numbered by MOVE_SEQ.
    d.doc.lines = StockLines(QStringLiteral("rgdOD020DT"), QStringLiteral("MOVE_SEQ"), t.stripCaption, t.quantityCaption);
    d.doc.linePanelWidth = 340;
    d.doc.readLines = transfers::lines;
    d.doc.writeLines = transfers::replaceLines;
    d.doc.deleteLines = transfers::deleteLines;
    d.doc.noLinesMessage = t.noLinesMessage;
    d.dateColumn = QStringLiteral("MOVE_DATE");
    // Stock is checked in the From warehouse, the one the lines leave.
    d.stockWarehouse = QStringLiteral("FROM_STRG_CODE");
    d.stockWarehouseButton = QStringLiteral("pbtnFROM_STRG_CODE");
    d.stockMessage = t.stockMessage;
    d.confirmedEditRefusal = t.editRefusal;
    d.confirmedDeleteRefusal = t.deleteRefusal;
    // Prints by the record's MOVE_NO and returns false when no such transfer is found.
    d.print = [](const QVariantHash& record, bool preview) {
        return odp020::print(record.value(QStringLiteral("MOVE_NO")).toString(), preview);
    };
    return d;
}

} // namespace

TTransferEntryScreen::TTransferEntryScreen(const TTransferTexts& texts, QWidget* parent)
    : TIssueEntryScreen(texts.formName, declaration(texts), parent), m_kind(texts.kind)
{
    // Both ends of the search period default to today.
    const QString today = GetSystemDate();
    for (const char* name : {"medMOVE_DATE_S", "medMOVE_DATE_E"})
        Control<TDateEdit>(QString::fromLatin1(name))->setText(today);
    // Start is called last, once the search period is set.
    Start();
}

bool TTransferEntryScreen::withIssue() const
{
    return m_kind == transfers::TransferAndIssue;
}

// Both numbers before the transaction.
void TTransferEntryScreen::OnValidateDocument()
{
    // Base validation runs first; numbers are drawn only for an insert, because an edit keeps its
    // numbers.
    TIssueEntryScreen::OnValidateDocument();
    if (EditState != esInsert)
        return;
    m_newMoveNo = DrawNumber(QStringLiteral("MO"));
    // A plain transfer clears m_newDeliNo, so a number from an earlier insert cannot carry over.
    m_newDeliNo = withIssue() ? DrawNumber(QStringLiteral("DE")) : QString();
}

void TTransferEntryScreen::OnBeforeWriteDocument(QVariantHash& row, bool inserting)
{
    if (inserting) {
        // MOVE_NUM is numbered per date, From warehouse and To warehouse.
        row.insert(QStringLiteral("MOVE_NUM"),
                   transfers::nextNumber(Db(), row.value(QStringLiteral("MOVE_DATE")).toString(),
                                         row.value(QStringLiteral("FROM_STRG_CODE")).toString(),
                                         row.value(QStringLiteral("TO_STRG_CODE")).toString()));
        row.insert(QStringLiteral("MOVE_NO"), m_newMoveNo);
        row.insert(QStringLiteral("MOVE_GUBUN"), m_kind);
        // A plain transfer stores a null DELI_NO.
        row.insert(QStringLiteral("DELI_NO"), withIssue() ? QVariant(m_newDeliNo) : QVariant());
        // The kind's name is also set on the current record for display.
        SetValue(QStringLiteral("MOVE_GUBUN_NM"), transfers::kindName(m_kind));
    }
    // Every save, insert or edit, marks the transfer confirmed by the signed-in employee on the
    // document date.
    row.insert(QStringLiteral("APPR_GUBUN"), issues::Confirmed);
    row.insert(QStringLiteral("APPR_EMP_NO"), gEmpNo);
    row.insert(QStringLiteral("APPR_DATE"), DocumentDate());
    SetValue(QStringLiteral("APPR_GUBUN_NM"), issues::statusName(issues::Confirmed));
}

// The issue of a transfer-and-issue follows its lines; then the transfer
// is posted to both warehouses (and the issue with it).
void TTransferEntryScreen::OnAfterWriteLines(const QVariantHash& row, bool inserting)
{
    if (withIssue()) {
        QList<QVariantHash> lines = LineEditor()->values();
        QVariantHash header = row;
        // When the written row lacks MOVE_DATE or TO_STRG_CODE, the current record fills them, so
        // writeIssue always gets the date and the To warehouse.
        for (const QString& c : {QStringLiteral("MOVE_DATE"), QStringLiteral("TO_STRG_CODE")}) {
            if (!header.contains(c))
                header.insert(c, Value(c));
        }
        // An insert uses the number drawn in validation; an edit uses the record's DELI_NO.
        const QString deliNo = inserting ? m_newDeliNo : Value(QStringLiteral("DELI_NO")).toString().trimmed();
        transfers::writeIssue(Db(), header, lines, deliNo, inserting, gEmpNo);
    }
    const QString moveNo = row.value(QStringLiteral("MOVE_NO")).toString().trimmed();
    // Posting comes after the lines and the issue are written; RequirePosted checks the
    // procedure's result.
    RequirePosted(db::procedures::postTransfer(Db(), moveNo, QStringLiteral("INS")));
}

void TTransferEntryScreen::OnBeforeDelete()
{
    TIssueEntryScreen::OnBeforeDelete();
    // DELI_NO is read here, while the record is still current, for use after the delete.
    m_deletedDeliNo = Value(QStringLiteral("DELI_NO")).toString().trimmed();
}

void TTransferEntryScreen::OnAfterDeleteDocument(const QVariantHash&)
{
    // Only a transfer-and-issue has a companion issue to delete.
    if (withIssue())
        transfers::deleteIssue(Db(), m_deletedDeliNo);
}
