#pragma once

// What the receiving report screens share: their search fields (period,
// vendor by name, warehouse by code, item by name), the period check, and
// the condition texts their prints show.
//
// A receiving report is its declaration and the date fields that must hold
// a complete, real date before it searches or prints:
//
//   class TfrmOCS020 : public TfrmReceivingReport {
//   public:
//       explicit TfrmOCS020(QWidget* parent = nullptr)
//           : TfrmReceivingReport(ocs020::screen(), receiving::periodComponents(), parent) {}
//   };

#include "framework/screens/ReportScreen.h"
#include "toolkit/ReportPaginator.h"

#include <memory>

namespace receiving {

// "medORDE_DATE_S" ~ "medORDE_DATE_E" under the caption, values
// ORDE_DATE_S / ORDE_DATE_E.
QList<decl::Field> periodFields(const QString& caption);
QStringList periodComponents();
// Vendor name "edtC_CODE_NM_S" (C_CODE_NM), code "edtC_CODE_S" (C_CODE).
decl::Field vendorField();
// Warehouse code "edtSTRG_CODE_S" (STRG_CODE), name "edtSTRG_CODE_NM_S"
// (STRG_CODE_NM); the warehouses this client works with.
decl::Field warehouseField(const QString& caption);
// Item name "edtITEM_NAME" (ITEM_NAME), code "edtITEM_CODE" (ITEM_CODE).
decl::Field itemField();

// "from ~ to" as typed.
QString periodText(const QVariantHash& values);
// The vendor's name, or "전  체" without a vendor code.
QString vendorText(const QVariantHash& values);
// "[code] name", or "전  체" without a code.
QString warehouseText(const QVariantHash& values);
QString itemText(const QVariantHash& values);

// The viewer reports' argument text "/rp [from][to][vendor][item][warehouse]"
// (days as eight digits) as search values; and the viewer report of a
// layout over the rows of `query` for those values.
QString viewerArguments(const QVariantHash& values);
QVariantHash viewerSearch(const QStringList& args);
std::shared_ptr<const TPreparedReport> prepareViewerReport(const decl::Layout& layout, const QStringList& args,
                                                           const decl::ReportQuery& query);

} // namespace receiving

class TfrmReceivingReport : public TReportScreen {
    Q_OBJECT

public:
    // `dates`: components of the date fields to check; `message` the
    // refusal ("기간을 정확히 입력하세요" unless given).
    TfrmReceivingReport(decl::Report report, QStringList dates, QWidget* parent = nullptr,
                        QString message = QString());

protected:
    void CheckSearch(const QVariantHash& values) override;
    void CheckPrint(const QVariantHash& values) override { CheckSearch(values); }

private:
    QStringList m_dates;
    QString m_message;
};
