/*
 * Declares the inspection statement screen and extends the shared receiving report with a print
 * choice and two viewer buttons. At print time the REPORT_GB radio picks the line statement OCP030
 * or the per-receipt statement OCP060. The buttons open the OCP080 and OCP100 viewer windows and
 * pass them the current search as the argument text from receiving::viewerArguments. The base
 * CheckPrint runs the period check before either statement prints, and m_viewer tracks the window
 * the last click opened.
 */
#include "receiving/OCS030.h"

#include "receiving/OCP030.h"
#include "receiving/OCP060.h"
#include "receiving/OCP080.h"
#include "receiving/OCP090.h"
#include "receiving/OCP100.h"
#include "receiving/sql/ReceivingReports.h"

#include <QLabel>
#include <QPushButton>

namespace ocs030 {

decl::Report screen()
{
    decl::Report r;
    r.formName = QStringLiteral("frmOCS030");
    r.caption = QStringLiteral("검수 명세서");
    r.search = receiving::periodFields(QStringLiteral("검수기간"));
    // The radio starts at "1", so a new screen prints the line statement, and its note label
    // lblReport_gb gets its text in the constructor.
    r.search << receiving::vendorField() << receiving::warehouseField(QStringLiteral("창고코드"))
             << receiving::itemField()
             << decl::Radio(QStringLiteral("REPORT_GB"), QStringLiteral("출력구분"),
                            {{QStringLiteral("rgReport_gb1"), QStringLiteral("건별 검수명세서"), QStringLiteral("1")},
                             {QStringLiteral("rgReport_gb2"), QStringLiteral("합계 검수명세서"), QStringLiteral("2")}})
                    .startsAs(QStringLiteral("1"))
                    .note(QStringLiteral("lblReport_gb"));
    // Adds the item class choice to the search under classCaption.
    r.classFilter = true;
    r.classCaption = QStringLiteral("품목유형 [대]");
    r.secondRow = 4; // the item, the print choice and the classes

    r.today = receiving::periodComponents();
    const QString qty = QStringLiteral("#,##0.##");
    const QString amt = QStringLiteral("#,##0");
    // The unit price uses the quantity mask, so fractional prices keep two decimals, while amount
    // and tax stay whole.
    r.list = {QStringLiteral("rgdOB010MS"), QStringLiteral("cdsOB010MS"),
              {TDBGridColumn(QStringLiteral("INSP_DATE"), QStringLiteral("검수일자"), 84).footerCount(),
               TDBGridColumn(QStringLiteral("C_CODE_NM"), QStringLiteral("거래처명"), 130),
               TDBGridColumn(QStringLiteral("STRG_CODE_NM"), QStringLiteral("입고창고"), 100),
               TDBGridColumn(QStringLiteral("ITEM_NAME"), QStringLiteral("품 목 명"), 180),
               TDBGridColumn(QStringLiteral("ITEM_STANDARD1"), QStringLiteral("규    격"), 120),
               TDBGridColumn(QStringLiteral("ORDE_QTY"), QStringLiteral("발주"), 65).format(qty),
               TDBGridColumn(QStringLiteral("NORM_QTY"), QStringLiteral("정상"), 65).format(qty),
               TDBGridColumn(QStringLiteral("BAD_QTY"), QStringLiteral("불량"), 65).format(qty),
               TDBGridColumn(QStringLiteral("PUT_QTY"), QStringLiteral("입고"), 65).format(qty),
               TDBGridColumn(QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("단위"), 45),
               TDBGridColumn(QStringLiteral("COST_AMT"), QStringLiteral("단  가"), 85).format(qty),
               TDBGridColumn(QStringLiteral("AMT"), QStringLiteral("금  액"), 95).format(amt),
               TDBGridColumn(QStringLiteral("TAX_AMT"), QStringLiteral("부가세액"), 85).format(amt)},
              receiving::openStatementLines};
    r.exportTitle = QStringLiteral("검수 명세서");
    r.print = ocp030::layout();
    return r;
}

} // namespace ocs030

TfrmOCS030::TfrmOCS030(QWidget* parent)
    : TfrmReceivingReport(ocs030::screen(), receiving::periodComponents(), parent)
{
    // The viewer reports this screen opens, and the receiving statement
    // totals that the report server also offers.
    TfrmOCP080::RegisterReport();
    TfrmOCP090::RegisterReport();
    TfrmOCP100::RegisterReport();
    // findChild gives null when no such label exists, and the note is then skipped. The text warns
    // that the totals statement ignores item class and item code.
    if (auto* note = findChild<QLabel*>(QStringLiteral("lblReport_gb")))
        note->setText(QStringLiteral("[ 합계 검수명세서 출력시 품목유형 및 품목코드는 조건에 반영 안됨 ]"));
    // Two extra bar buttons whose clicks are wired to the viewer slots just below.
    bbtPrint_All = AddBarButton(QStringLiteral("bbtPrint_All"), QStringLiteral("집계표(식자재)"), 100);
    bbtPrint_ITEM = AddBarButton(QStringLiteral("bbtPrint_ITEM"), QStringLiteral("품목집계표(식자재)"), 120);
    connect(bbtPrint_All, &QPushButton::clicked, this, &TfrmOCS030::bbtPrint_AllClick);
    connect(bbtPrint_ITEM, &QPushButton::clicked, this, &TfrmOCS030::bbtPrint_ITEMClick);
}

// Both print buttons preview: the user prints from the preview.
void TfrmOCS030::PrintLayout(bool preview)
{
    Q_UNUSED(preview);
    // The values are read once, so the check and the print both see the same search.
    const QVariantHash values = SearchValues();
    CheckPrint(values);
    // Any value other than "2", including an empty one, prints the line statement, and only "2"
    // takes the per-receipt path.
    if (values.value(QStringLiteral("REPORT_GB")).toString() != QLatin1String("2")) {
        PrintWith(ocp030::layout(), values, true);
        return;
    }
    // The per-receipt statement needs a vendor code. A blank or space-only code counts as missing,
    // and the refusal points at the vendor name field.
    if (values.value(QStringLiteral("C_CODE")).toString().trimmed().isEmpty())
        Refuse(QStringLiteral("거래처는 반드시 선택하세요"), SearchFields().control(QStringLiteral("edtC_CODE_NM_S")));
    PrintWith(ocp060::layout(), values, true);
}

// Each click opens a new, parentless viewer and leaves earlier ones open. m_viewer is a QPointer,
// so it reads null again once the last window is destroyed.
void TfrmOCS030::bbtPrint_AllClick()
{
    Run([this] {
        auto* w = new TfrmOCP080;
        // Carries the period, vendor, item and warehouse in the bracketed form that
        // receiving::viewerSearch reads back.
        w->SetArgumentText(receiving::viewerArguments(SearchValues()));
        m_viewer = w;
        w->show();
    });
}

// Same as the totals button, but opens the OCP100 item totals viewer.
void TfrmOCS030::bbtPrint_ITEMClick()
{
    Run([this] {
        auto* w = new TfrmOCP100;
        w->SetArgumentText(receiving::viewerArguments(SearchValues()));
        m_viewer = w;
        w->show();
    });
}
