/*
 * Defines the danga.mrd price report. TfrmOXP031 lays out a column header and a detail band on the
 * TfrmZZP010 report frame. registerReport binds the report name to a function that fills the query
 * through prices::openList and prepares the report.
 */
#include "master/OXP030.h"

#include "database/Database.h"
#include "framework/reports/ReportViewer.h"
#include "framework/reports/ZZP010.h"
#include "master/sql/Prices.h"

namespace {

// "20261213" -> "2026-12-13"; anything else as it is.
QString isoDate(const QString& digits)
{
    // Only text of exactly eight characters is split; any other text, the empty string included,
    // passes through unchanged.
    return digits.size() == 8 ? digits.left(4) + '-' + digits.mid(4, 2) + '-' + digits.mid(6) : digits;
}

class TfrmOXP031 : public TfrmZZP010 {
public:
    TfrmOXP031()
        : TfrmZZP010(QStringLiteral("frmOXP031"))
    {
        qrlTitle->text = QStringLiteral("계 약 단 가");
        const QFont head = ReportFont(9, true);
        const QFont body = ReportFont(9);
        struct Col {
            const char* field;
            const char* title;
            qreal x, w;
            const char* format;
        };
        // Each entry gives the field, the title, x and width in points on a 654-point line, and a
        // format; a non-empty format marks a right-aligned number, which only COST_AMT has.
        static const Col cols[] = {
            {"ADD_DATE", "등록일자", 0, 70, ""},       {"USE_DATE", "적용일자", 72, 70, ""},
            {"ITEM_CODE", "품목코드", 144, 62, ""},    {"ITEM_NAME", "품 목 명", 208, 150, ""},
            {"ITEM_STANDARD", "규    격", 360, 110, ""}, {"C_CODE_NM", "거 래 처", 472, 100, ""},
            {"COST_AMT", "확정단가", 574, 80, "#,##0.#####"},
        };
        // Laid out on 654 points, stretched to the page.
        const qreal k = qrpReport.ContentWidth() / 654.0;
        // k is the content width over 654: a 981-point page gives k = 1.5, so ITEM_NAME starts at
        // 312 and is 225 wide, and the last column ends exactly at the content width.
        auto* header = AddColumnHeader(22);
        auto* detail = AddDetail(18);
        for (const Col& c : cols) {
            const bool number = *c.format != 0;
            const Qt::Alignment align = (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            header->AddLabel({c.x * k, 3, c.w * k, 16}, QString::fromUtf8(c.title)).setFont(head);
            detail->AddField({c.x * k, 1, c.w * k, 16}, QString::fromLatin1(c.field), QString::fromLatin1(c.format), align)
                .setFont(body);
        }
    }
};

} // namespace

namespace oxp030 {

void registerReport()
{
    RegisterReportDefinition(QStringLiteral("danga.mrd"), [](const QStringList& args) {
        TfrmOXP031 rpt;
        // Arguments 2 and 3 are the start and end dates, converted once and used in both the query
        // and the subtitle.
        const QString from = isoDate(args.value(2));
        const QString to = isoDate(args.value(3));
        // The report queries the main database with the same openList as the screen list, so its
        // rows follow the screen's search rules.
        prices::openList(*rpt.cdsQuery, db::dbsDB(),
                         {{QStringLiteral("ITEM_CODE"), args.value(0)},
                          {QStringLiteral("C_CODE"), args.value(1)},
                          {QStringLiteral("DATE_S"), from},
                          {QStringLiteral("DATE_E"), to}});
        return rpt.Prepare(*rpt.cdsQuery, QStringLiteral("◆등록기간 : ") + from + QStringLiteral(" ~ ") + to);
    });
}

} // namespace oxp030
