#pragma once

// The search-and-print screen made from a declaration: a search strip of
// declared fields (and the item class filter), a list grid with footers
// and optionally a detail grid reloaded for the list's current row, "엑셀"
// export, and "출력(F11)" / "미리보기" (Shift+F11) through a declared
// print layout. F3 searches. The entry buttons are hidden.
//
// A report screen's file is its declaration and the rules of its own:
//
//   decl::Report itemReport()
//   {
//       decl::Report r;
//       r.formName = "frmOCS060";
//       r.caption = "품목별 검수 집계표";
//       r.search = {decl::Date("medINSP_DATE_S", "검수기간", "INSP_DATE_S", 84),
//                   decl::Date("medINSP_DATE_E", "~", "INSP_DATE_E", 84).beside()};
//       r.today = {"medINSP_DATE_S", "medINSP_DATE_E"};
//       r.classFilter = true;
//       r.list = {"rdgOC010DT", "cdsOC010DT", {
//           TDBGridColumn("ITEM_NAME", "품 목 명", 200).footerCount(),
//           TDBGridColumn("AMT", "금  액", 100).format("#,##0").footerSum()}, receiving::openItemTotals};
//       r.exportTitle = "품목별 검수 집계표";
//       return r;
//   }
//
//   class TfrmOCS060 : public TReportScreen {
//   public:
//       explicit TfrmOCS060(QWidget* parent = nullptr) : TReportScreen(itemReport(), parent) {}
//   protected:
//       void CheckSearch(const QVariantHash&) override
//       {
//           RequireThat(both dates complete, medINSP_DATE_S, "검수기간을 정확히 입력하세요");
//       }
//   };
//
// The queries get the search values: each declared field's column with its
// value (dates "yyyy-mm-dd", the name beside a code under its own column),
// and with the class filter DIVIDE_CODE (the chosen class, "" for all) and
// DIVIDE_TEXT ("[major] [middle] [minor]" as the boxes read). The detail
// query gets these overlaid with every field of the list's current record.

#include "framework/reports/ReportBands.h"
#include "framework/screens/ZOI010.h"
#include "framework/support/FieldDecl.h"
#include "framework/support/FieldSet.h"
#include "toolkit/DBGrid.h"

#include <memory>
#include <optional>

class TClassFilter;
struct TPreparedReport;

namespace decl {

struct ReportGrid {
    QString component; // "rdgOB010MS"; empty: no such grid
    QString dataSet;   // "cdsOB010MS"
    QList<TDBGridColumn> columns;
    ReportQuery query;
};

struct Report {
    QString formName;  // "frm" + program ID
    QString caption;
    QList<Field> search;
    bool classFilter = false; // after the declared fields
    QString classCaption = QStringLiteral("유형 [대]");
    // The position of the first search field put on a second row of the
    // strip (the class filter follows it there); -1: one row.
    int secondRow = -1;
    QStringList today;        // date fields that start on the server's date
    ReportGrid list;
    ReportGrid detail;        // under the list, for the list's current row
    QString exportTitle;      // shows "엑셀" when set
    std::optional<Layout> print; // shows "출력(F11)" and "미리보기" when set
};

} // namespace decl

class TReportScreen : public TfrmZOI010 {
    Q_OBJECT

public:
    explicit TReportScreen(decl::Report report, QWidget* parent = nullptr);

    // The values the queries get, as the strip reads now.
    QVariantHash SearchValues() const;

    TRealDBGrid* ListGrid() const { return m_listGrid; }
    TClientDataSet* ListData() const { return m_listData; }
    TRealDBGrid* DetailGrid() const { return m_detailGrid; }
    TClientDataSet* DetailData() const { return m_detailData; }
    TClassFilter* ClassFilter() const { return m_classes; }
    const TFieldSet& SearchFields() const { return m_search; }
    // The pages of the last print or preview (null before any).
    std::shared_ptr<const TPreparedReport> LastReport() const { return m_lastReport; }

public slots:
    void bbtExcelClick();
    void bbtPrintClick();
    void bbtPreviewClick();

protected:
    // Rules of the screen before a search reads anything: Require(...),
    // RequireThat(...) or Refuse(...) stop it, the list as it was.
    virtual void CheckSearch(const QVariantHash& values) { Q_UNUSED(values); }
    // The same before a print or preview.
    virtual void CheckPrint(const QVariantHash& values) { Q_UNUSED(values); }

    // Stops the search or print with `message` (the focus on the field)
    // unless every one of the date fields holds a complete, real date.
    void RequirePeriod(const QStringList& dateFields, const QString& message);

    void glSelect() override;
    // Lays the declared layout out over its rows, then previews or prints.
    virtual void PrintLayout(bool preview);
    // The same with any layout and values (a screen of several layouts).
    void PrintWith(const decl::Layout& layout, const QVariantHash& values, bool preview);
    void glOnExitEvent(QWidget* sender) override;

    const decl::Report& Declaration() const { return m_decl; }

private:
    void buildSearch();
    void buildGrids();
    void loadDetail();

    decl::Report m_decl;
    TFieldSet m_search;
    TClassFilter* m_classes = nullptr;
    TRealDBGrid* m_listGrid = nullptr;
    TClientDataSet* m_listData = nullptr;
    TRealDBGrid* m_detailGrid = nullptr;
    TClientDataSet* m_detailData = nullptr;
    QVariantHash m_searched; // the values of the last search
    std::shared_ptr<const TPreparedReport> m_lastReport;
};
