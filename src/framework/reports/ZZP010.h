#pragma once

#include "toolkit/ReportModel.h"
#include "toolkit/ReportPaginator.h"

#include <QDateTime>
#include <QObject>
#include <QVariantHash>

#include <memory>

class TClientDataSet;

// The portrait report layout every print of the client builds on (A4,
// margins 10 mm top and bottom, 15 mm left and right). A layout is never
// shown itself: it is filled, prepared once, then previewed or printed.
//
// Title band qrbHeader (70 high): the 330 x 33 title box with its grey
// shadow, the centred title qrlTitle (14 pt) and the condition line
// qrlCondition (10 pt) below. Page footer qrbFooter: logo and company name
// at the left, page "n / N" in the middle, "Date :" with the print time and
// the program ID at the right.
//
// A layout adds its column header and detail bands in its constructor:
//
//   class TfrmOBP010 : public TfrmZZP010 {
//   public:
//       TfrmOBP010() : TfrmZZP010("frmOBP010") {
//           qrlTitle->text = "발 주 현 황";
//           const qreal w = qrpReport.ContentWidth();
//           auto* head = AddColumnHeader(24);
//           head->AddLabel({0, 4, 120, 16}, "품 목 명").setFont(ReportFont(9, true));
//           auto* det = AddDetail(20);
//           det->AddField({0, 2, 120, 16}, "ITEM_NAME");
//           det->AddField({w - 90, 2, 90, 16}, "AMT", "#,##0", Qt::AlignRight | Qt::AlignVCenter);
//       }
//   };
//
// and the calling screen prints in one call (the print convention):
//
//   TfrmOBP010 rpt;
//   rpt.Print(sql, {{"ORDE_DATE_S", from}, {"ORDE_DATE_E", to}},
//             "◆발주기간 : " + from + " ~ " + to, TfrmZZP010::ptPreview);
//
// The preview window keeps the prepared pages, so the layout may be freed
// as soon as Print returns.
class TfrmZZP010 : public QObject {
    Q_OBJECT

public:
    enum TPrintTarget { ptPreview, ptPrinter };

    explicit TfrmZZP010(const QString& formName, QObject* parent = nullptr);
    ~TfrmZZP010() override;

    // "OBP010" for "frmOBP010".
    QString ProgramId() const { return objectName().mid(3); }

    // The print convention: the data, the condition line, prepare once (the
    // page total), then the preview window or the print dialog. False when
    // the print dialog was cancelled or the printer failed.
    bool Print(const TClientDataSet& data, const QString& condition, TPrintTarget target);
    // The same over cdsQuery, first filled from the statement on dbsDB.
    bool Print(const QString& sql, const QVariantHash& params, const QString& condition, TPrintTarget target);

    // Lays the report out over the data with the condition line; the preview,
    // the printer and PDF files take the result.
    std::shared_ptr<const TPreparedReport> Prepare(const TClientDataSet& data, const QString& condition,
                                                   const QDateTime& printTime = QDateTime::currentDateTime());
    // Pages of the last preparation (0 before any).
    int PageTotal() const { return m_pageTotal; }

    // Bands for the descendants, under the title band.
    TReportBand* AddColumnHeader(qreal height, const QString& name = QStringLiteral("qrbColumnHeader"));
    TReportBand* AddDetail(qreal height, const QString& name = QStringLiteral("qrbDetail"));

    // The report font of the layouts ("굴림").
    static QFont ReportFont(qreal points, bool bold = false);

    TReport qrpReport;
    TClientDataSet* cdsQuery;

    TReportBand* qrbHeader;
    TReportElement* qrsTitleShadow;
    TReportElement* qrsTitleBox;
    TReportElement* qrlTitle;
    TReportElement* qrlCondition;

    TReportBand* qrbFooter;
    TReportElement* qrsFooterLine;
    TReportElement* qriLogo;
    TReportElement* qrlCompanyName;
    TReportElement* qrlCompanyNameEn;
    TReportElement* qrsPageNumber;
    TReportElement* qrlPageSlash;
    TReportElement* qrlPageTotal;
    TReportElement* qrsDateTime;
    TReportElement* qrlProgramID;

protected:
    TfrmZZP010(const QString& formName, QPageLayout::Orientation orientation, QObject* parent);

private:
    void build();
    int m_pageTotal = 0;
};
