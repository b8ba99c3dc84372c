/*
 * Sets up the entry screen for stock disposals and losses kept in OD010MS. The declaration limits
 * the list and the kind combo to those two issue kinds, and the lines use the shared StockLines
 * editor. TfrmODI050 draws a DE document number while validating an insert, then stores it with a
 * DELI_NUM from nextNumber before the header is written. Each save and delete goes through
 * postIssue: DEL before an edit is written, INS after the lines are written, and DEL after a
 * delete.
 */
#include "issues/ODI050.h"

#include "common/StockChecks.h"
#include "database/procedures/Procedures.h"
#include "issues/sql/Issues.h"
#include "toolkit/DateEdit.h"

using namespace decl;

namespace {

const QStringList kWarehouseWidths{QStringLiteral("8"), QStringLiteral("30")};

TEntryDecl header()
{
    TEntryDecl d;
    d.caption = QStringLiteral("기타 출고 등록");
    d.table = QStringLiteral("OD010MS");
    // The guard watches the confirmation columns and names a document by its DELI_NO.
    d.guard = changeguard::on({QStringLiteral("APPR_GUBUN"), QStringLiteral("APPR_DATE")}, QStringLiteral("출고번호"), QStringLiteral("DELI_NO"));
    d.dataSet = QStringLiteral("cdsOD010MS");
    d.grid = QStringLiteral("rgdOD010MS");
    d.search = {
        Date(QStringLiteral("medDELI_DATE_S"), QStringLiteral("출고기간"), QStringLiteral("DELI_DATE_S"), 84),
        Date(QStringLiteral("medDELI_DATE_E"), QStringLiteral("~"), QStringLiteral("DELI_DATE_E"), 84).beside(),
        Code(QStringLiteral("edtSTRG_CODE_S"), QStringLiteral("출고창고"), QStringLiteral("STRG_CODE"), 40)
            .length(3)
            .upperCase()
            .lookup(issues::warehouseLookup, QStringLiteral("pbtnSTRG_CODE_S"), kWarehouseWidths)
            .name(QStringLiteral("edtSTRG_NM_S"), QStringLiteral("STRG_CODE_NM"), 120),
    };
    d.openEmptyBy = QStringLiteral("edtSTRG_CODE_S");
    d.columns = {
        TDBGridColumn("DELI_DATE", "출고일자", 80).align(Qt::AlignCenter).footerCount(),
        TDBGridColumn("DELI_NO", "출고번호", 110).align(Qt::AlignCenter),
        TDBGridColumn("STRG_CODE", "출고창고CD", 60).hide(),
        {"STRG_CODE_NM", "출고창고명", 130},
        TDBGridColumn("DELI_NUM", "출고넘버", 40).hide(),
        TDBGridColumn("DELI_GUBUN", "출고구분CD", 40).hide(),
        TDBGridColumn("DELI_GUBUN_NM", "출고구분", 70).align(Qt::AlignCenter),
    };
    // Date, warehouse and kind are fixed on edit, and date and warehouse feed nextNumber on
    // insert. DELI_NO is display only and is filled from m_newNumber.
    d.input = {
        Date(QStringLiteral("medDELI_DATE"), QStringLiteral("출고일자"), QStringLiteral("DELI_DATE"), 84)
            .fixedOnEdit()
            .required(QStringLiteral("출고일자는 반드시 입력하세요")),
        Code(QStringLiteral("edtSTRG_CODE"), QStringLiteral("출고창고"), QStringLiteral("STRG_CODE"), 40)
            .length(3)
            .upperCase()
            .lookup(issues::warehouseLookup, QStringLiteral("pbtnSTRG_CODE"), kWarehouseWidths)
            .name(QStringLiteral("edtSTRG_NM"), QStringLiteral("STRG_CODE_NM"), 130)
            .fixedOnEdit()
            .required(QStringLiteral("출고창고는 반드시 입력하세요"))
            .beside(),
        Display(QStringLiteral("edtDELI_NO"), QStringLiteral("출고번호"), QStringLiteral("DELI_NO"), 110),
        Combo(QStringLiteral("cbDELI_GUBUN"), QStringLiteral("출고구분"), QStringLiteral("DELI_GUBUN"),
              {{QString(), issues::kindName(issues::Disposal), issues::Disposal},
               {QString(), issues::kindName(issues::Loss), issues::Loss}},
              90)
            .fixedOnEdit()
            .startsAs(issues::Disposal)
            .beside(),
    };
    d.entryFocus = QStringLiteral("edtSTRG_CODE");
    // The list asks only for Disposal and Loss, so other issue kinds stored in OD010MS stay out of
    // this screen.
    d.list = [](TClientDataSet& cds, db::Database& db, const QVariantHash& search) {
        issues::openList(cds, db, search, {issues::Disposal, issues::Loss});
    };
    return d;
}

TIssueEntryDecl declaration()
{
    TIssueEntryDecl d;
    d.doc.header = header();
    // The shared stock line editor, given this screen's grid, its sequence column DELI_SEQ, the
    // strip caption and the quantity caption.
    d.doc.lines = StockLines(QStringLiteral("rgdOD010DT"), QStringLiteral("DELI_SEQ"), QStringLiteral("[ 출고 품목 ]"),
                             QStringLiteral("출고수량"));
    d.doc.linePanelWidth = 340;
    d.doc.readLines = issues::lines;
    d.doc.writeLines = issues::replaceLines;
    d.doc.deleteLines = issues::deleteLines;
    d.doc.noLinesMessage = QStringLiteral("출고 품목을 입력하세요");
    // Reposting on edit pairs with the DEL before an edit is written and the INS after the lines.
    d.repostsOnEdit = true;
    return d;
}

} // namespace

TfrmODI050::TfrmODI050(QWidget* parent)
    : TIssueEntryScreen(QStringLiteral("frmODI050"), declaration(), parent)
{
    // Both search dates start at today, so the first search covers the current day.
    const QString today = GetSystemDate();
    for (const char* name : {"medDELI_DATE_S", "medDELI_DATE_E"})
        Control<TDateEdit>(QString::fromLatin1(name))->setText(today);
    Start();
}

void TfrmODI050::OnValidateDocument()
{
    // The base validation runs first. A number is drawn only for an insert, so an edited document
    // keeps its DELI_NO.
    TIssueEntryScreen::OnValidateDocument();
    if (EditState == esInsert)
        m_newNumber = DrawNumber(QStringLiteral("DE"));
}

// An edit takes the earlier posting back before anything changes.
void TfrmODI050::OnBeforeWriteDocument(QVariantHash& row, bool inserting)
{
    if (inserting) {
        // DELI_NUM is drawn from the issue date and warehouse.
        row.insert(QStringLiteral("DELI_NUM"), issues::nextNumber(Db(), row.value(QStringLiteral("DELI_DATE")).toString(),
                                                                   row.value(QStringLiteral("STRG_CODE")).toString()));
        row.insert(QStringLiteral("DELI_NO"), m_newNumber);
        // The kind name on the form is set from the stored code, so it matches what was saved.
        SetValue(QStringLiteral("DELI_GUBUN_NM"), issues::kindName(row.value(QStringLiteral("DELI_GUBUN")).toString()));
        return;
    }
    // On an edit the current DELI_NO, trimmed, is reversed before the header or lines change.
    RequirePosted(db::procedures::postIssue(Db(), Value(QStringLiteral("DELI_NO")).toString().trimmed(), QStringLiteral("DEL")));
}

void TfrmODI050::OnAfterWriteLines(const QVariantHash& row, bool)
{
    // The number comes from the written row. The ignored flag means inserts and edits both post
    // with INS here.
    RequirePosted(db::procedures::postIssue(Db(), row.value(QStringLiteral("DELI_NO")).toString().trimmed(), QStringLiteral("INS")));
}

// A document of a closed day stays as it is.
void TfrmODI050::OnBeforeDelete()
{
    TIssueEntryScreen::OnBeforeDelete();
    QString message;
    // A return value of 1 marks the day closed, and the filled message becomes the refusal.
    if (CheckDayClose(Db(), Value(QStringLiteral("DELI_DATE")).toString(), message) == 1)
        Refuse(message);
    // The number is kept now because OnAfterDeleteDocument ignores its condition argument and
    // reverses the posting with it.
    m_deletedNumber = Value(QStringLiteral("DELI_NO")).toString().trimmed();
}

void TfrmODI050::OnAfterDeleteDocument(const QVariantHash&)
{
    RequirePosted(db::procedures::postIssue(Db(), m_deletedNumber, QStringLiteral("DEL")));
}
