/*
 * TfrmOCP070 builds its report by hand on TfrmZZP010. The constructor lays out a header band with
 * the vendor label, three sign-off boxes on the right and the column titles, then a detail band
 * whose cells follow kColumns. Open reads one receipt into cdsQuery and sets the vendor label.
 * PrepareStatement prints from cdsQuery, so it needs a successful Open first.
 */
#include "receiving/OCP070.h"

#include "common/DataSetQuery.h"
#include "database/Database.h"
#include "toolkit/ClientDataSet.h"

namespace {

const QString kMoney = QStringLiteral("#,##0");

// Width 0 means the column takes what is left of the content width; money columns are
// right-aligned in kMoney format.
struct Column {
    const char* title;
    const char* field; // nullptr: the running number
    qreal width;
    bool money;
};

// The header and the detail loops both walk this table, so titles and cells always line up.
const Column kColumns[] = {
    {"No", nullptr, 30, false},
    {"검수일자", "INSP_DATE", 70, false},
    {"품    목", "ITEM_TEXT", 130, false},
    {"금    액", "PUT_AMT", 75, true},
    {"부가세액", "TAX_AMT", 65, true},
    {"합    계", "SUM_AMT", 75, true},
    {"입고창고", "STRG_NAME", 80, false},
    {"입고번호", "INSP_NO", 0, false},
};

} // namespace

TfrmOCP070::TfrmOCP070(QObject* parent)
    : TfrmZZP010(QStringLiteral("frmOCP070"), parent)
{
    qrlTitle->text = QStringLiteral("검수명세서(합계)");
    // Content width used to right-align the sign-off boxes and to size the last column.
    const qreal w = qrpReport.ContentWidth();

    // The vendor and the sign-off boxes, then the column titles.
    TReportBand* head = AddColumnHeader(96);
    qrlC_NAME = &head->AddLabel({0, 40, 300, 18}, QString()).setName(QStringLiteral("qrlC_NAME")).setFont(ReportFont(10, true));
    const QStringList signOff{QStringLiteral("DET't HEAD"), QStringLiteral("RECEIVING"), QStringLiteral("COST CONTROLLER")};
    const qreal box = 90;
    for (int i = 0; i < signOff.size(); ++i) {
        // The boxes end at the right edge: with 3 boxes of 90, i = 0, 1, 2 start at w-270, w-180
        // and w-90.
        const qreal x = w - box * (signOff.size() - i);
        // A 16-high title sits over a 44-high empty rectangle for the signature. Together they end
        // at 60, above the column titles at 72.
        head->AddLabel({x, 0, box, 16}, signOff[i], Qt::AlignCenter).setFont(ReportFont(8)).setFrame(frAll);
        head->AddShape({x, 16, box, 44}, TShape::Rectangle);
    }
    qreal x = 0;
    for (const Column& c : kColumns) {
        // The fixed widths add up to 525 (30+70+130+75+65+75+80), so 입고번호 gets w-525.
        const qreal width = c.width > 0 ? c.width : w - x;
        head->AddLabel({x, 72, width, 22}, QString::fromUtf8(c.title), Qt::AlignCenter).setFont(ReportFont(9, true)).setFrame(frAll);
        x += width;
    }

    TReportBand* detail = AddDetail(20);
    x = 0;
    for (const Column& c : kColumns) {
        const qreal width = c.width > 0 ? c.width : w - x;
        const QRectF rect{x, 0, width, 20};
        // A column with no field prints the record number.
        if (!c.field)
            detail->AddSystem(rect, TSystemField::RecordNumber, QString(), Qt::AlignCenter).setFrame(frAll);
        else if (c.money)
            detail->AddField(rect, QString::fromLatin1(c.field), kMoney, Qt::AlignRight | Qt::AlignVCenter).setFrame(frAll);
        else
            detail->AddField(rect, QString::fromLatin1(c.field), QString(), Qt::AlignCenter).setFrame(frAll);
        x += width;
    }
}

bool TfrmOCP070::Open(db::Database& db, const QString& inspNo)
{
    m_inspNo = inspNo.trimmed();
    if (m_inspNo.isEmpty())
        return false;
    const QString sql = QStringLiteral(
        "SELECT A.INSP_DATE, A.C_CODE, (SELECT C_NAME FROM VA050MS WHERE C_CODE = A.C_CODE) C_NAME, "
        "COALESCE(C.ITEM_NAME, '') || ' 외종' ITEM_TEXT, A.INSP_NUM, A.INSP_NO, A.STRG_CODE, "
        "(SELECT STRG_NAME FROM OX060MS WHERE STRG_CODE = A.STRG_CODE) STRG_NAME, A.PUT_AMT, A.TAX_AMT, A.SUM_AMT "
        "FROM OC010MS A LEFT JOIN OC010DT B ON B.INSP_DATE = A.INSP_DATE AND B.C_CODE = A.C_CODE "
        "AND B.INSP_NUM = A.INSP_NUM AND B.INSP_SEQ = 1 LEFT JOIN OX010MS C ON C.ITEM_CODE = B.ITEM_CODE "
        "WHERE A.INSP_NO = :INSP_NO");
    OpenDataSet(*cdsQuery, db, sql, {{QStringLiteral("INSP_NO"), m_inspNo}});
    // An unknown number gives no row and false, with the vendor label left unchanged.
    if (cdsQuery->RecordCount() == 0)
        return false;
    // The vendor label is set from the first row read.
    qrlC_NAME->text = QStringLiteral("거래처명 : ") + cdsQuery->AsString(QStringLiteral("C_NAME"));
    return true;
}

std::shared_ptr<const TPreparedReport> TfrmOCP070::PrepareStatement(const QDateTime& printTime)
{
    return Prepare(*cdsQuery, QString(), printTime);
}
