/*
 * Builds a search-and-print screen from a decl::Report: the entry panels and buttons are hidden,
 * and the export and print buttons show only when declared. glSelect gathers the search values,
 * including the class filter, lets CheckSearch stop it, and stores them in m_searched. It then
 * fills the list dataset. When a detail grid is declared, each scroll of the list reloads it from
 * m_searched overlaid with the current record. Printing runs CheckPrint, lays out either the
 * layout's own query or the list's rows, keeps the prepared pages in m_lastReport, and then
 * previews or prints.
 */
#include "framework/screens/ReportScreen.h"

#include "common/PopupBtn.h"
#include "database/Database.h"
#include "framework/reports/ZZP010.h"
#include "framework/support/ClassFilter.h"
#include "framework/support/Errors.h"
#include "framework/support/LookupFields.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DateEdit.h"
#include "toolkit/ReportPreview.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The base reads report.formName before m_decl takes the report by move. Bases are built first, so
// this order holds.
TReportScreen::TReportScreen(decl::Report report, QWidget* parent)
    : TfrmZOI010(report.formName, parent)
    , m_decl(std::move(report))
{
    setWindowTitle(m_decl.caption);
    panMaster->hide();
    panInput->hide();
    for (QPushButton* b : {bbtAdd, bbtEdit, bbtDelete, bbtSave, bbtCancel})
        b->hide();
    // Export shows only with an export title; print and preview show only with a print layout.
    bbtExcel->setVisible(!m_decl.exportTitle.isEmpty());
    bbtPrint->setVisible(m_decl.print.has_value());
    bbtPreview->setVisible(m_decl.print.has_value());
    connect(bbtExcel, &QPushButton::clicked, this, &TReportScreen::bbtExcelClick);
    connect(bbtPrint, &QPushButton::clicked, this, &TReportScreen::bbtPrintClick);
    connect(bbtPreview, &QPushButton::clicked, this, &TReportScreen::bbtPreviewClick);
    // The hotkeys call the same slots as the buttons.
    AddHotkey(QStringLiteral("N4"), QStringLiteral("출력"), Qt::Key_F11, [this] { bbtPrintClick(); });
    AddHotkey(QStringLiteral("N5"), QStringLiteral("미리보기"), QKeySequence(Qt::SHIFT | Qt::Key_F11),
              [this] { bbtPreviewClick(); });

    buildSearch();
    buildGrids();
    glEnabledCheck();
}

void TReportScreen::buildSearch()
{
    m_search.build(panSearch, m_decl.search);
    QHBoxLayout* row = searchLayout;
    int at = 0;
    if (m_decl.secondRow >= 0) {
        auto* rows = new QVBoxLayout;
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(4);
        auto* first = new QHBoxLayout;
        row = new QHBoxLayout;
        rows->addLayout(first);
        rows->addLayout(row);
        m_search.layoutStrip(first, 0);
        // The fields from secondRow on move down, in their order.
        const QList<TBuiltField>& fields = m_search.fields();
        // For example, with secondRow 2 and four visible fields, fields 0 and 1 stay on the first
        // row while 2 and 3 move down. Hidden fields are skipped.
        for (int i = m_decl.secondRow; i < fields.size(); ++i) {
            const TBuiltField& f = fields.at(i);
            if (f.decl.hidden)
                continue;
            // A 12-point spacing separates field groups unless a field is declared on the same row
            // as the one before.
            if (at > 0 && !f.decl.sameRow)
                row->insertSpacing(at++, 12);
            // A field's parts are its label, its control or its radio buttons, its button, its
            // partner and its note. Null parts are skipped.
            QList<QWidget*> parts{f.label};
            if (f.radios.isEmpty())
                parts << f.control;
            for (QAbstractButton* r : f.radios)
                parts << r;
            parts << f.button << f.partner << f.note;
            for (QWidget* w : std::as_const(parts)) {
                if (!w)
                    continue;
                first->removeWidget(w);
                row->insertWidget(at++, w);
            }
        }
        // The stretch keeps the first row's fields to the left. Both rows go in front of the strip
        // with stretch 1.
        first->addStretch();
        searchLayout->insertLayout(0, rows, 1);
    } else {
        // layoutStrip answers the next insertion index, so the class filter follows the last
        // field.
        at = m_search.layoutStrip(row, 0);
    }
    // The class filter goes on whichever row took the last fields.
    if (m_decl.classFilter) {
        if (at > 0)
            row->insertSpacing(at++, 12);
        m_classes = new TClassFilter(panSearch, m_decl.classCaption);
        at = m_classes->insertInto(row, at);
    }
    if (row != searchLayout)
        row->addStretch();
    // Lookups are bound only for line edits with a button: code fields one way, name fields the
    // other.
    for (const TBuiltField& f : m_search.fields()) {
        auto* edit = qobject_cast<QLineEdit*>(f.control);
        if (!f.button || !edit)
            continue;
        if (f.decl.kind == decl::Kind::Code) {
            BindCodeField(edit, f.button, f.partner);
        } else {
            BindNameField(edit, f.button, f.partner);
            // A name typed anew stands for no code until the lookup finds one.
            if (f.partner)
                connect(edit, &QLineEdit::textEdited, f.partner, &QLineEdit::clear);
        }
    }
    // Components that are not date fields are ignored.
    if (!m_decl.today.isEmpty()) {
        const QString today = GetSystemDate();
        for (const QString& component : std::as_const(m_decl.today))
            if (auto* date = qobject_cast<TDateEdit*>(m_search.control(component)))
                date->setText(today);
    }
}

namespace {

// The dataset belongs to owner, and the grid is parented to parent; data is an out-parameter.
TRealDBGrid* makeGrid(QWidget* parent, const decl::ReportGrid& g, TClientDataSet*& data, QObject* owner)
{
    data = new TClientDataSet(owner);
    data->setObjectName(g.dataSet);
    auto* grid = new TRealDBGrid(parent);
    grid->setObjectName(g.component);
    grid->setDataSet(data);
    grid->setColumns(g.columns);
    grid->enableTitleSort();
    return grid;
}

} // namespace

void TReportScreen::buildGrids()
{
    auto* box = static_cast<QVBoxLayout*>(panDisplay->layout());
    m_listGrid = makeGrid(panDisplay, m_decl.list, m_listData, this);
    // Stretches 3 and 2 give the list three fifths of the height and the detail two fifths.
    box->addWidget(m_listGrid, 3);
    if (!m_decl.detail.component.isEmpty()) {
        m_detailGrid = makeGrid(panDisplay, m_decl.detail, m_detailData, this);
        box->addWidget(m_detailGrid, 2);
        // Each scroll of the list dataset reloads the detail through RunAction.
        connect(m_listData, &TClientDataSet::afterScroll, this, [this] { RunAction([this] { loadDetail(); }); });
    }
    BindList(m_listGrid);
}

QVariantHash TReportScreen::SearchValues() const
{
    QVariantHash values = m_search.values();
    // These two keys overwrite any search column of the same name.
    if (m_classes) {
        values.insert(QStringLiteral("DIVIDE_CODE"), m_classes->chosenClass());
        values.insert(QStringLiteral("DIVIDE_TEXT"), m_classes->chosenText());
    }
    return values;
}

void TReportScreen::glSelect()
{
    TfrmZOI010::glSelect();
    const QVariantHash values = SearchValues();
    CheckSearch(values);
    // The values are stored before the list query, so every detail load from then on uses them.
    m_searched = values;
    m_decl.list.query(*m_listData, Db(), values);
    SetRecordCount(m_listData->RecordCount());
}

void TReportScreen::loadDetail()
{
    // An empty list closes the detail instead of querying it.
    if (m_listData->RecordCount() == 0) {
        m_detailData->Close();
        return;
    }
    QVariantHash values = m_searched;
    // RecNo counts from 1, so the third record is row 2.
    const int row = m_listData->RecNo() - 1;
    // Fields of the record overwrite search values with the same name.
    for (const QString& field : m_listData->FieldNames())
        values.insert(field, m_listData->ValueAt(row, field));
    m_decl.detail.query(*m_detailData, Db(), values);
}

void TReportScreen::bbtExcelClick()
{
    // Each button runs inside Run after BeginButton.
    Run([this] {
        BeginButton(bbtExcel);
        ExportGrid(m_listGrid, m_decl.exportTitle);
    });
}

void TReportScreen::bbtPrintClick()
{
    Run([this] {
        BeginButton(bbtPrint);
        PrintLayout(false);
    });
}

void TReportScreen::bbtPreviewClick()
{
    Run([this] {
        BeginButton(bbtPreview);
        PrintLayout(true);
    });
}

void TReportScreen::PrintLayout(bool preview)
{
    // Dereferences m_decl.print.
    const QVariantHash values = SearchValues();
    CheckPrint(values);
    PrintWith(*m_decl.print, values, preview);
}

void TReportScreen::PrintWith(const decl::Layout& layout, const QVariantHash& values, bool preview)
{
    TClientDataSet own;
    // A layout with its own query reads into a local dataset; otherwise the list's rows are
    // printed as they stand.
    if (layout.query)
        layout.query(own, Db(), values);
    const TClientDataSet& rows = layout.query ? own : *m_listData;
    const std::unique_ptr<TfrmZZP010> rpt = MakeLayout(layout, rows, values);
    // The condition text comes from the layout's condition, or is empty when it has none.
    m_lastReport = rpt->Prepare(rows, layout.condition ? layout.condition(values) : QString());
    // The preview title is the program ID, two spaces, then the caption, or the title when the
    // caption is empty.
    if (preview)
        ShowReportPreview(m_lastReport, rpt->ProgramId() + QStringLiteral("  ")
                                            + (layout.caption.isEmpty() ? layout.title : layout.caption));
    else
        PrintReportWithDialog(*m_lastReport, this);
}

void TReportScreen::RequirePeriod(const QStringList& dateFields, const QString& message)
{
    for (const QString& component : dateFields) {
        auto* date = qobject_cast<TDateEdit*>(m_search.control(component));
        // A component that is missing or not a date field fails the same as an incomplete date.
        RequireThat(date && date->isComplete() && date->isValidDate(), date, message);
    }
}

void TReportScreen::glOnExitEvent(QWidget* sender)
{
    TfrmZOI010::glOnExitEvent(sender);
    // Date fields are handled for every sender, even while editing.
    LeaveDateField(sender);
    auto* edit = qobject_cast<QLineEdit*>(sender);
    if (!edit || Editing())
        return;
    for (const TBuiltField& f : m_search.fields()) {
        // Search fields are always open to typing: an emptied field clears
        // itself and the one beside, a text typed since the last pick is
        // looked up.
        if (f.control == edit && f.button) {
            // A field that is neither empty nor changed since the last pick keeps its value
            // without a new lookup.
            if (edit->text().trimmed().isEmpty() || edit->isModified())
                lookupfields::leave(edit, true);
            return;
        }
    }
}
