/*
 * Implements TRealGrid, a table widget that keeps every cell as text. Model owns the column
 * definitions and row data. Two View instances show it: the scrolling one holds every column, and
 * a fixed one laid over its left edge shows the first m_fixedCols columns, sharing one selection
 * model. Header draws title-group bands and sort arrows, Delegate supplies editors and check
 * boxes, and Footer paints per-column totals that computeFooters recalculates lazily after
 * footerChanged marks them dirty. TRealColumn setters write the ColumnDef and ask the grid to
 * reapply or repaint. BeginUpdate and EndUpdate silence the model's fine-grained signals and wrap
 * the batch in one model reset.
 */
#include "toolkit/RealGrid.h"

#include "toolkit/NumberFormat.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>

namespace realgrid_detail {

// ---------------------------------------------------------------- data

enum class FooterKind { None, Text, Number, Count, Sum };

// One column's settings. fmt is parsed from format by setDisplayFormat and is what display uses;
// footerShown caches the text computeFooters produced and is what Footer paints.
struct ColumnDef {
    QString title;
    QString field;
    TRealColumn::Kind kind = TRealColumn::Text;
    bool visible = true;
    int width = 80;
    Qt::Alignment align; // empty: by kind
    QString format;
    NumberFormat fmt;
    bool readOnly = false;
    QColor color;
    QColor fontColor;
    QStringList pickList;
    int maxLength = 0;
    GridSort::Mark mark = GridSort::Mark::None;

    FooterKind footer = FooterKind::None;
    QString footerText;   // FooterKind::Text
    double footerValue = 0; // Number: as set; Count, Sum: computed
    QString footerFormat;
    QString footerShown;
};

// An override for one cell of a row; an invalid colour leaves the row or column colour in force.
struct CellColor {
    int col;
    QColor background;
    QColor font;
};

// cells may be shorter than the column count, because appendColumn does not widen existing rows;
// raw and store cope with that. state is only stored and returned through RowState.
struct RowData {
    QVector<QString> cells;
    int state = 0;
    QColor background;
    QColor font;
    QVector<CellColor> cellColors;
};

Qt::Alignment defaultAlignment(TRealColumn::Kind kind)
{
    switch (kind) {
    case TRealColumn::Number:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TRealColumn::Check:
        return Qt::AlignCenter;
    case TRealColumn::Text:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// ---------------------------------------------------------------- model

class Model : public QAbstractTableModel {
public:
    explicit Model(TRealGrid* g) : QAbstractTableModel(g), grid(g) {}

    TRealGrid* grid;
    QVector<ColumnDef> cols;
    QVector<RowData> rows;

    // While BeginUpdate is active the model emits no row, column or cell signals; the whole batch
    // is announced by the single reset around it.
    bool quiet() const { return grid->m_updateDepth > 0; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(cols.size());
    }

    // The result is returned by reference, so a static empty string stands in for cells beyond a
    // short row.
    const QString& raw(int col, int row) const
    {
        static const QString empty;
        const auto& cells = rows.at(row).cells;
        return col < cells.size() ? cells.at(col) : empty;
    }

    // Number columns keep plain text: " 1,234.5 " is stored as "1234.5", so Number, footer sums
    // and sorting can parse it. Other columns keep their text exactly.
    QString normalise(int col, const QString& text) const
    {
        if (cols.at(col).kind != TRealColumn::Number)
            return text;
        QString t = text.trimmed();
        t.remove(QLatin1Char(','));
        return t;
    }

    // Stores without any signal; true when the cell changed.
    bool store(int col, int row, const QString& text)
    {
        // Short rows are widened here on their first write. Returning false for identical text
        // lets callers skip dataChanged, cellEdited and the edited-row mark.
        auto& cells = rows[row].cells;
        if (cells.size() < cols.size())
            cells.resize(cols.size());
        if (cells.at(col) == text)
            return false;
        cells[col] = text;
        return true;
    }

    // dataChanged also reaches footerChanged through the grid's connection, so sums follow each
    // changed cell.
    void cellChanged(int col, int row)
    {
        if (quiet())
            return;
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i);
    }

    void rowChangedLook(int row)
    {
        if (quiet() || cols.isEmpty())
            return;
        emit dataChanged(index(row, 0), index(row, int(cols.size()) - 1));
    }

    // A Number column shows formatted text only when it has a pattern, and non-numeric text stays
    // as typed. Check cells have no text because Delegate paints a box.
    QString display(int col, int row) const
    {
        const ColumnDef& c = cols.at(col);
        switch (c.kind) {
        case TRealColumn::Number:
            return c.fmt.isEmpty() ? raw(col, row) : c.fmt.formatText(raw(col, row));
        case TRealColumn::Check:
            return {};
        case TRealColumn::Text:
            break;
        }
        return raw(col, row);
    }

    Qt::Alignment alignment(int col) const
    {
        const ColumnDef& c = cols.at(col);
        return c.align ? c.align : defaultAlignment(c.kind);
    }

    // Colours layer from column, to row, to the cell's entry, and the styler callback may change
    // any of them last; bold is set only by the styler.
    TCellStyle style(int col, int row) const
    {
        const ColumnDef& c = cols.at(col);
        const RowData& r = rows.at(row);
        TCellStyle s{c.color, c.fontColor, false};
        if (r.background.isValid())
            s.background = r.background;
        if (r.font.isValid())
            s.font = r.font;
        for (const CellColor& cc : r.cellColors) {
            if (cc.col != col)
                continue;
            if (cc.background.isValid())
                s.background = cc.background;
            if (cc.font.isValid())
                s.font = cc.font;
        }
        if (grid->m_styler)
            grid->m_styler(col, row, s);
        return s;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int col = index.column();
        const int row = index.row();
        const ColumnDef& c = cols.at(col);
        switch (role) {
        case Qt::DisplayRole:
            return c.kind == TRealColumn::Check ? QVariant() : QVariant(display(col, row));
        case Qt::EditRole:
            return raw(col, row);
        case Qt::CheckStateRole:
            if (c.kind != TRealColumn::Check)
                return {};
            // Only "1" counts as checked; "", "0" and any other text show unchecked.
            return raw(col, row) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            return int(alignment(col));
        case Qt::BackgroundRole: {
            const QColor bg = style(col, row).background;
            return bg.isValid() ? QVariant(QBrush(bg)) : QVariant();
        }
        case Qt::ForegroundRole: {
            const QColor fg = style(col, row).font;
            return fg.isValid() ? QVariant(QBrush(fg)) : QVariant();
        }
        case Qt::FontRole:
            if (style(col, row).bold) {
                QFont f = grid->font();
                f.setBold(true);
                return f;
            }
            return {};
        default:
            return {};
        }
    }

    // The views call this for in-cell edits and check-box clicks only;
    // code goes through TRealGrid::setCells.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid())
            return false;
        const int col = index.column();
        const int row = index.row();
        QString text;
        // A click stores "1" or "0"; an in-cell edit is normalised like text written by code.
        if (role == Qt::CheckStateRole && cols.at(col).kind == TRealColumn::Check)
            text = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
        else if (role == Qt::EditRole)
            text = normalise(col, value.toString());
        else
            return false;
        const QString old = raw(col, row);
        // Unchanged text reports success without signals, so opening and closing an editor without
        // a change raises no cellEdited.
        if (!store(col, row, text))
            return true;
        cellChanged(col, row);
        // Kept as a persistent index so that it follows sorting. syncCurrentRow or Post emits
        // rowPosted for it once the user leaves the row or posts.
        grid->m_editedRow = index;
        emit grid->cellEdited(col, row, old, text);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Check columns become user-checkable instead of editable, so Delegate::editorEvent
        // toggles them and no line edit opens.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (grid->cellEditable(index.column()))
            f |= cols.at(index.column()).kind == TRealColumn::Check ? Qt::ItemIsUserCheckable
                                                                     : Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < cols.size())
            return cols.at(section).title;
        // The row indicator marks the current row.
        if (orientation == Qt::Vertical && role == Qt::DisplayRole && section == grid->m_lastRow)
            return QStringLiteral("\u25B6");
        if (orientation == Qt::Vertical && role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }

    // ---- structure, quiet while the grid is in BeginUpdate

    void appendColumn(const ColumnDef& def)
    {
        // Existing rows are not widened; raw and store handle the shorter cell vectors.
        const int at = int(cols.size());
        if (!quiet())
            beginInsertColumns({}, at, at);
        cols.append(def);
        if (!quiet())
            endInsertColumns();
    }

    void insertRowsAt(int at, int count)
    {
        if (count <= 0)
            return;
        if (!quiet())
            beginInsertRows({}, at, at + count - 1);
        // New rows start with one empty string per column.
        RowData blank;
        blank.cells.resize(cols.size());
        rows.insert(at, count, blank);
        if (!quiet())
            endInsertRows();
    }

    void removeRowsAt(int at, int count)
    {
        if (count <= 0)
            return;
        if (!quiet())
            beginRemoveRows({}, at, at + count - 1);
        rows.remove(at, count);
        if (!quiet())
            endRemoveRows();
    }

    void resetAll(bool dropColumns)
    {
        if (!quiet())
            beginResetModel();
        rows.clear();
        // Column definitions go only with ClearColumns; Clear keeps them.
        if (dropColumns)
            cols.clear();
        if (!quiet())
            endResetModel();
    }

    // Not guarded by quiet(). BeginUpdate calls beginBulk right after raising the depth, and
    // EndUpdate calls endBulk while the depth is still one. The reset handlers therefore return
    // early, and EndUpdate repeats their work afterwards.
    void beginBulk() { beginResetModel(); }
    void endBulk() { endResetModel(); }

    // Row k of the new order is row order[k] of the old one.
    void permute(const QVector<int>& order)
    {
        // order must hold each old row index exactly once. newPos is its inverse: with order
        // {2,0,1}, old row 2 becomes row 0, so newPos[2] = 0, newPos[0] = 1 and newPos[1] = 2.
        const bool signal = !quiet();
        if (signal)
            emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QVector<int> newPos(order.size());
        QVector<RowData> sorted;
        sorted.reserve(rows.size());
        for (int k = 0; k < order.size(); ++k) {
            newPos[order.at(k)] = k;
            sorted.append(std::move(rows[order.at(k)]));
        }
        rows = std::move(sorted);
        // Persistent indexes, the current index and the edited row among them, move with their
        // rows, so the current record stays current after a sort. Inside BeginUpdate they are not
        // moved, because the surrounding reset invalidates them.
        if (signal) {
            const QModelIndexList from = persistentIndexList();
            QModelIndexList to;
            to.reserve(from.size());
            for (const QModelIndex& i : from)
                to.append(index(newPos.at(i.row()), i.column()));
            changePersistentIndexList(from, to);
            emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        }
    }
};

// ---------------------------------------------------------------- header

class Header : public QHeaderView {
public:
    // Sections are clickable so titleClicked can fire; they are not movable, so columns keep their
    // model order.
    Header(TRealGrid* g, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), grid(g)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setSectionsMovable(false);
        setMinimumSectionSize(4);
        setDefaultAlignment(Qt::AlignCenter);
    }

    TRealGrid* grid;
    int pressY = 0;

    // The header doubles in height as soon as any title group exists, giving the bands their own
    // row above the titles.
    int wantedHeight() const
    {
        return grid->m_groups.isEmpty() ? grid->m_titleHeight : 2 * grid->m_titleHeight;
    }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        s.setHeight(wantedHeight());
        return s;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Recorded because sectionClicked carries no position; headerClicked uses it to tell a
        // band click from a title click.
        pressY = event->position().toPoint().y();
        QHeaderView::mousePressEvent(event);
    }

    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

private:
    void drawCell(QPainter* painter, const QRect& rect, const QString& text, GridSort::Mark mark,
                  int logical) const
    {
        // Draws the styled section background, then the sort arrow and the text by hand with the
        // button-text colour of the enabled or disabled palette.
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logical;
        opt.position = QStyleOptionHeader::Middle;
        opt.state |= QStyle::State_Raised;
        if (!isEnabled())
            opt.state &= ~QStyle::State_Enabled;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);

        QRect textRect = rect.adjusted(3, 0, -3, 0);
        const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                           QPalette::ButtonText);
        if (mark != GridSort::Mark::None) {
            // A filled arrow at the right: up for ascending, down for descending.
            const int half = 4;
            const int cx = textRect.right() - half;
            const int cy = rect.center().y();
            QPolygon arrow;
            if (mark == GridSort::Mark::Ascending)
                arrow << QPoint(cx - half, cy + half / 2) << QPoint(cx + half, cy + half / 2)
                      << QPoint(cx, cy - half / 2 - 1);
            else
                arrow << QPoint(cx - half, cy - half / 2) << QPoint(cx + half, cy - half / 2)
                      << QPoint(cx, cy + half / 2 + 1);
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(Qt::NoPen);
            painter->setBrush(ink);
            painter->drawPolygon(arrow);
            painter->setRenderHint(QPainter::Antialiasing, false);
            // The text keeps clear of the arrow: its width of 2 * half plus a 3-pixel gap.
            textRect.setRight(textRect.right() - 2 * half - 3);
        }
        painter->setPen(ink);
        // Titles with a line break are drawn whole; single-line titles are elided on the right to
        // the room left.
        const QString shown = text.contains(QLatin1Char('\n'))
                                ? text
                                : fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, Qt::AlignCenter, shown);
    }
};

// ---------------------------------------------------------------- delegate

class Delegate : public QStyledItemDelegate {
public:
    Delegate(TRealGrid* g, QObject* parent) : QStyledItemDelegate(parent), grid(g) {}

    TRealGrid* grid;

    const ColumnDef& column(const QModelIndex& index) const
    {
        return grid->m_model->cols.at(index.column());
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        const ColumnDef& c = column(index);
        // A pick list gives a combo box; otherwise a frameless line edit aligned like the cell.
        if (!c.pickList.isEmpty()) {
            auto* box = new QComboBox(parent);
            box->addItems(c.pickList);
            box->setFrame(false);
            return box;
        }
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setAlignment((grid->m_model->alignment(index.column()) & Qt::AlignHorizontal_Mask)
                           | Qt::AlignVCenter);
        if (c.kind == TRealColumn::Number) {
            // Accepts an optional leading minus, digits and commas, and at most one point, so
            // "-1,234.5" can be typed; normalise strips the commas again on commit.
            static const QRegularExpression number(QStringLiteral("-?[0-9,]*\\.?[0-9]*"));
            edit->setValidator(new QRegularExpressionValidator(number, edit));
        }
        if (c.maxLength > 0)
            edit->setMaxLength(c.maxLength);
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        // findText gives -1 when the stored text is not in the list, leaving the combo with no
        // current item.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(box->findText(text));
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText(), Qt::EditRole);
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            model->setData(index, edit->text(), Qt::EditRole);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (column(index).kind != TRealColumn::Check) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // A check box centred in the cell over the usual cell background.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* st = widget ? widget->style() : QApplication::style();
        const bool checked = opt.checkState == Qt::Checked;
        // The item is drawn without its own indicator and text, keeping background and selection;
        // the indicator is then drawn centred.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        st->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        QStyleOptionViewItem box = opt;
        const int w = st->pixelMetric(QStyle::PM_IndicatorWidth, &opt, widget);
        const int h = st->pixelMetric(QStyle::PM_IndicatorHeight, &opt, widget);
        box.rect = QRect(opt.rect.center().x() - w / 2, opt.rect.center().y() - h / 2, w, h);
        // Focus and selection are removed from the indicator's state, and it is always drawn
        // enabled, read-only columns included.
        box.state = (opt.state & ~(QStyle::State_HasFocus | QStyle::State_Selected))
                  | (checked ? QStyle::State_On : QStyle::State_Off) | QStyle::State_Enabled;
        st->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (column(index).kind != TRealColumn::Check)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // A grid that is not editing, or a read-only column, leaves the box inert, because flags
        // marks it checkable only when cellEditable.
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            return false;
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* me = static_cast<QMouseEvent*>(event);
            // Only a left-button release inside the cell toggles; other mouse events are left
            // alone.
            toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        }
        if (!toggle)
            return false;
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // With EnterMovesToNextCell, Return or Enter in an open editor commits and closes the
        // editor, then moves to the next editable cell; returning true keeps the key from the
        // editor.
        if (event->type() == QEvent::KeyPress && grid->m_enterNext) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* editor = qobject_cast<QWidget*>(object);
            if (editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                grid->moveToNextEditableCell();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

// ---------------------------------------------------------------- views

// The scrolling view holds every column; the view of the fixed columns lies
// over its left edge and shares its model and selection.
class View : public QTableView {
public:
    // Edit triggers start off; applyEditTriggers sets them for both views. The fixed view never
    // scrolls on its own, has no row indicator and takes focus only by click.
    View(TRealGrid* g, bool fixedPart, QWidget* parent) : QTableView(parent), grid(g), fixed(fixedPart)
    {
        header = new Header(g, this);
        setHorizontalHeader(header);
        setFrameStyle(QFrame::NoFrame);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setWordWrap(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setMinimumSectionSize(4);
        verticalHeader()->setDefaultSectionSize(g->m_rowHeight);
        verticalHeader()->setHighlightSections(true);
        setItemDelegate(new Delegate(g, this));
        if (fixed) {
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            verticalHeader()->hide();
            setFocusPolicy(Qt::ClickFocus);
        }
    }

    using QTableView::edit;

    TRealGrid* grid;
    bool fixed;
    View* other = nullptr; // the fixed view for the scrolling one and back
    Header* header;

    // Public route to updateGeometries, needed after the header height or the indicator width
    // changes.
    void relayout() { updateGeometries(); }

    bool editorOpen() const { return state() == QAbstractItemView::EditingState; }

    // Commits before closing, so text typed in an open editor reaches the model.
    void closeOpenEditor()
    {
        if (!editorOpen())
            return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

    // Only the scrolling view has an overlay, and it is up whenever layoutParts has shown the
    // fixed view.
    bool overlayShown() const { return !fixed && other && other->isVisible(); }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        if (!overlayShown()) {
            QTableView::scrollTo(index, hint);
            return;
        }
        // Fixed columns never scroll sideways: the horizontal position is restored after the
        // vertical scroll.
        if (index.column() < grid->m_fixedCols) {
            const int x = horizontalScrollBar()->value();
            QTableView::scrollTo(index, hint);
            horizontalScrollBar()->setValue(x);
            return;
        }
        QTableView::scrollTo(index, hint);
        // Not under the fixed columns either.
        const int covered = other->width();
        const QRect r = visualRect(index);
        // A scrolling column is moved clear of the overlay: with a 120-pixel overlay and the cell
        // at x 50, the bar goes back 70 pixels.
        if (r.isValid() && r.left() < covered)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (covered - r.left()));
    }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        if (index.isValid()) {
            // The fixed view holds every column but hides those past m_fixedCols, and in the
            // scrolling view a fixed column lies under the overlay, so each cell is edited in the
            // view where it is seen.
            const bool fixedColumn = index.column() < grid->m_fixedCols;
            if (fixed && !fixedColumn)
                return false; // hidden here; the scrolling view edits it
            if (overlayShown() && fixedColumn)
                return other->edit(index, trigger, event);
        }
        return QTableView::edit(index, trigger, event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Keys reaching the fixed view are handed to the scrolling view, so one place decides what
        // they do.
        if (fixed && other) {
            QCoreApplication::sendEvent(other, event);
            return;
        }
        // Ignored before keyPressed so that a handler can accept the event to consume the key;
        // otherwise it is accepted again and handled here.
        event->ignore();
        emit grid->keyPressed(event);
        if (event->isAccepted())
            return;
        event->accept();
        const int key = event->key();
        // While an editor is open, Enter is handled by Delegate::eventFilter; here it moves on
        // only when no editor is open.
        if (grid->m_enterNext && (key == Qt::Key_Return || key == Qt::Key_Enter) && !editorOpen()) {
            grid->moveToNextEditableCell();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (fixed && other) {
            QCoreApplication::sendEvent(other, event);
            return;
        }
        event->ignore();
        emit grid->keyReleased(event);
        if (event->isAccepted())
            return;
        QTableView::keyReleaseEvent(event);
    }

    void updateGeometries() override
    {
        // The overlay follows every geometry change of the scrolling view.
        QTableView::updateGeometries();
        if (!fixed)
            grid->layoutParts();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        if (!fixed)
            grid->layoutParts();
    }
};

void Header::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    // Sections past the column count are not painted.
    if (!rect.isValid() || logical >= grid->m_model->cols.size())
        return;
    const ColumnDef& col = grid->m_model->cols.at(logical);
    QRect titleRect = rect;
    painter->save();
    // A grouped section splits its height between the band and the title; any other section gives
    // the title the whole rect.
    const int g = grid->groupIndexOf(logical);
    if (g >= 0) {
        // The band spans the group's visible sections; each section paints
        // its own slice of it, so the band reads as one cell.
        const auto& group = grid->m_groups.at(g);
        int left = rect.left();
        int right = rect.right();
        for (int c = group.first; c <= group.last && c < count(); ++c) {
            if (isSectionHidden(c))
                continue;
            // sectionViewportPosition is relative to the scrolled viewport, so the band moves with
            // horizontal scrolling.
            const int x = sectionViewportPosition(c);
            left = qMin(left, x);
            right = qMax(right, x + sectionSize(c) - 1);
        }
        // Beside the fixed columns, the band's text stays in the visible part.
        if (grid->m_view->overlayShown() && this == grid->m_view->header
            && group.first >= grid->m_fixedCols)
            left = qMax(left, grid->m_fixed->width());
        // The band takes the height above the title row. The clip keeps each section to its own
        // slice of the band, and the title gets the rest below.
        const int band = rect.height() - grid->m_titleHeight;
        const QRect bandRect(QPoint(qMin(left, right), rect.top()), QPoint(right, rect.top() + band - 1));
        painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), band));
        drawCell(painter, bandRect, group.text, GridSort::Mark::None, logical);
        titleRect.setTop(rect.top() + band);
    }
    painter->setClipRect(titleRect);
    drawCell(painter, titleRect, col.title, col.mark, logical);
    painter->restore();
}

// ---------------------------------------------------------------- footer

class Footer : public QWidget {
public:
    explicit Footer(TRealGrid* g) : QWidget(g), grid(g) {}

    TRealGrid* grid;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QPalette& pal = palette();
        p.fillRect(rect(), pal.button());
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);

        View* v = grid->m_view;
        // Footer text is recalculated here only when marked dirty, so many cell changes cost one
        // recalculation at the next paint.
        grid->computeFooters();
        // origin is the viewport's top-left in footer coordinates, so footer cells line up under
        // their columns and the indicator area lies left of left.
        const QPoint origin = v->viewport()->mapTo(grid, QPoint(0, 0)) - pos();
        const int left = origin.x();
        const int right = left + v->viewport()->width();
        // fixedRight is where the overlay ends; scrolling cells are clipped to its right, so they
        // never show through the fixed part.
        const int fixedRight = v->overlayShown() ? left + grid->m_fixed->width() : left;
        const auto& cols = grid->m_model->cols;
        const int n = int(cols.size());
        const QColor ink = grid->m_footerFontColor.isValid() ? grid->m_footerFontColor
                                                             : pal.color(QPalette::WindowText);

        int firstVisible = -1;
        for (int c = 0; c < n && firstVisible < 0; ++c)
            if (cols.at(c).visible)
                firstVisible = c;
        const bool titleInIndicator = v->verticalHeader()->isVisible();
        // The footer title goes into the indicator area when the vertical header is shown.
        // Otherwise it goes into the first visible column, and only if that column has no footer
        // text of its own.
        const bool titleInFirst = !titleInIndicator && firstVisible >= 0
                               && cols.at(firstVisible).footerShown.isEmpty();

        auto cell = [&](int c, int x) {
            const QRect r(x, 0, v->columnWidth(c), height());
            p.setPen(pal.color(QPalette::Mid));
            p.drawLine(r.topRight(), r.bottomRight());
            QString text = cols.at(c).footerShown;
            Qt::Alignment align = grid->m_model->alignment(c) & Qt::AlignHorizontal_Mask;
            if (c == firstVisible && titleInFirst) {
                text = grid->m_footerTitle;
                align = Qt::AlignHCenter;
            }
            p.setPen(ink);
            p.drawText(r.adjusted(4, 1, -4, 0), int(align | Qt::AlignVCenter), text);
        };

        p.save();
        // First the scrolling columns at their scrolled positions, skipping those the overlay
        // shows.
        p.setClipRect(QRect(fixedRight, 0, qMax(0, right - fixedRight), height()));
        for (int c = 0; c < n; ++c)
            if (!v->isColumnHidden(c) && !(v->overlayShown() && c < grid->m_fixedCols))
                cell(c, left + v->columnViewportPosition(c));
        p.restore();
        if (v->overlayShown()) {
            p.save();
            // Then the fixed columns at their unscrolled section positions, clipped to the
            // overlay's width.
            p.setClipRect(QRect(left, 0, fixedRight - left, height()));
            for (int c = 0; c < grid->m_fixedCols && c < n; ++c)
                if (!v->isColumnHidden(c))
                    cell(c, left + v->horizontalHeader()->sectionPosition(c));
            p.restore();
        }
        if (titleInIndicator) {
            const QRect r(0, 0, left, height());
            p.setPen(pal.color(QPalette::Mid));
            p.drawLine(r.topRight(), r.bottomRight());
            p.setPen(ink);
            p.drawText(r, Qt::AlignCenter, grid->m_footerTitle);
        }
    }
};

} // namespace realgrid_detail

using namespace realgrid_detail;

// ==================================================================== TRealColumn

QString TRealColumn::Title() const { return m_grid->m_model->cols[m_index].title; }
TRealColumn& TRealColumn::setTitle(const QString& title)
{
    m_grid->m_model->cols[m_index].title = title;
    m_grid->repaintHeaders();
    return *this;
}
QString TRealColumn::FieldName() const { return m_grid->m_model->cols[m_index].field; }
TRealColumn& TRealColumn::setFieldName(const QString& name)
{
    m_grid->m_model->cols[m_index].field = name;
    return *this;
}
TRealColumn::Kind TRealColumn::ColumnKind() const { return m_grid->m_model->cols[m_index].kind; }
// The kind decides display, alignment and editor, so the whole grid repaints and the footers are
// marked dirty.
TRealColumn& TRealColumn::setKind(Kind kind)
{
    m_grid->m_model->cols[m_index].kind = kind;
    m_grid->footerChanged();
    m_grid->Invalidate();
    return *this;
}
bool TRealColumn::Visible() const { return m_grid->m_model->cols[m_index].visible; }
TRealColumn& TRealColumn::setVisible(bool visible)
{
    m_grid->m_model->cols[m_index].visible = visible;
    // applyColumn pushes the change to both views and lays out the overlay again.
    m_grid->applyColumn(m_index);
    return *this;
}
int TRealColumn::Width() const { return m_grid->m_model->cols[m_index].width; }
TRealColumn& TRealColumn::setWidth(int width)
{
    m_grid->m_model->cols[m_index].width = width;
    m_grid->applyColumn(m_index);
    return *this;
}
Qt::Alignment TRealColumn::Alignment() const { return m_grid->m_model->alignment(m_index); }
TRealColumn& TRealColumn::setAlignment(Qt::Alignment alignment)
{
    // A horizontal-only alignment gets AlignVCenter: AlignRight is stored as AlignRight |
    // AlignVCenter.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    m_grid->m_model->cols[m_index].align = alignment;
    m_grid->Invalidate();
    return *this;
}
QString TRealColumn::DisplayFormat() const { return m_grid->m_model->cols[m_index].format; }
TRealColumn& TRealColumn::setDisplayFormat(const QString& format)
{
    ColumnDef& d = m_grid->m_model->cols[m_index];
    d.format = format;
    d.fmt = NumberFormat(format);
    // A pattern turns a Text column into a Number column, and clearing the pattern leaves the kind
    // as it is. The pattern is also the footer's fallback format, hence footerChanged.
    if (d.kind == Text && !format.isEmpty())
        d.kind = Number;
    m_grid->footerChanged();
    m_grid->Invalidate();
    return *this;
}
bool TRealColumn::ReadOnly() const { return m_grid->m_model->cols[m_index].readOnly; }
TRealColumn& TRealColumn::setReadOnly(bool readOnly)
{
    m_grid->m_model->cols[m_index].readOnly = readOnly;
    m_grid->Invalidate();
    return *this;
}
QColor TRealColumn::Color() const { return m_grid->m_model->cols[m_index].color; }
TRealColumn& TRealColumn::setColor(const QColor& background)
{
    m_grid->m_model->cols[m_index].color = background;
    m_grid->Invalidate();
    return *this;
}
QColor TRealColumn::FontColor() const { return m_grid->m_model->cols[m_index].fontColor; }
TRealColumn& TRealColumn::setFontColor(const QColor& font)
{
    m_grid->m_model->cols[m_index].fontColor = font;
    m_grid->Invalidate();
    return *this;
}
QStringList TRealColumn::PickList() const { return m_grid->m_model->cols[m_index].pickList; }
TRealColumn& TRealColumn::setPickList(const QStringList& items)
{
    // Takes effect the next time an editor is created for the column.
    m_grid->m_model->cols[m_index].pickList = items;
    return *this;
}
int TRealColumn::MaxLength() const { return m_grid->m_model->cols[m_index].maxLength; }
TRealColumn& TRealColumn::setMaxLength(int length)
{
    // Negative lengths become 0, which createEditor reads as no limit.
    m_grid->m_model->cols[m_index].maxLength = qMax(0, length);
    return *this;
}
GridSort::Mark TRealColumn::SortMark() const { return m_grid->m_model->cols[m_index].mark; }
TRealColumn& TRealColumn::setSortMark(GridSort::Mark mark)
{
    m_grid->setSortMark(m_index, mark);
    return *this;
}

// ==================================================================== TRealGrid

TRealGrid::TRealGrid(QWidget* parent) : QFrame(parent)
{
    // The scrolling view shows the model first; the fixed view is made over it, the footer and the
    // horizontal bar stack below, and the signal links keep them in step.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_model = new Model(this);

    m_view = new View(this, false, this);
    m_view->setModel(m_model);
    m_view->verticalHeader()->hide();
    m_view->setCornerButtonEnabled(false);

    // Created after the scrolling view's headers so that it lies above them.
    m_fixed = new View(this, true, m_view);
    m_fixed->setModel(m_model);
    // Both views use the scrolling view's selection model, so they share one current cell and
    // selection. setSelectionModel does not delete the model it replaces, hence the delete.
    QItemSelectionModel* own = m_fixed->selectionModel();
    m_fixed->setSelectionModel(m_view->selectionModel());
    delete own;
    m_fixed->other = m_view;
    m_view->other = m_fixed;
    // Focus asked of the fixed view goes to the scrolling view, which owns key handling.
    m_fixed->setFocusProxy(m_view);
    m_fixed->hide();

    m_footer = new Footer(this);
    // The footer row is as tall as a data row; setRowHeight keeps the two equal.
    m_footer->setFixedHeight(m_rowHeight);
    m_footer->hide();
    // The inner view's horizontal bar is always off; this one, under the footer, mirrors its range
    // and value.
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_hbar->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_hbar);
    setFocusProxy(m_view);

    // Footers and the current row follow every change of the rows.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { footerChanged(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { footerChanged(); syncCurrentRow(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { footerChanged(); syncCurrentRow(); });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { footerChanged(); syncCurrentRow(); });
    // A reset from EndUpdate, Clear or ClearColumns rebuilds header sections, so the stored widths
    // and visibility are applied again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        reapplyColumns();
        footerChanged();
        syncCurrentRow();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { syncCurrentRow(); });

    for (View* v : {m_view, m_fixed}) {
        connect(v, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
            emit cellClicked(i.column(), i.row());
        });
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
            emit cellDoubleClicked(i.column(), i.row());
        });
        Header* h = v->header;
        connect(h, &QHeaderView::sectionClicked, this, [this, h](int logical) {
            headerClicked(logical, h->pressY, h->height());
        });
        // A width dragged by the user is stored and pushed to the other view. The equality test
        // ends the loop when applyColumn's own setColumnWidth fires this signal again.
        connect(h, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
            if (logical >= m_model->cols.size() || size <= 0 || m_model->cols[logical].width == size)
                return;
            m_model->cols[logical].width = size;
            applyColumn(logical);
        });
    }

    // The views keep scrolling together; the grid's own horizontal bar sits
    // under the footer.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_fixed->verticalScrollBar(), &QScrollBar::setValue);
    // valueChanged is emitted only on a change, so the two-way link settles after one round.
    connect(m_fixed->verticalScrollBar(), &QScrollBar::valueChanged, m_view->verticalScrollBar(), &QScrollBar::setValue);
    QScrollBar* inner = m_view->QAbstractScrollArea::horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int min, int max) {
        m_hbar->setRange(min, max);
        m_hbar->setPageStep(inner->pageStep());
        m_hbar->setSingleStep(inner->singleStep());
        // The bar is shown only when there is something to scroll.
        m_hbar->setVisible(max > min);
    });
    connect(inner, &QScrollBar::valueChanged, m_hbar, &QScrollBar::setValue);
    // Footer cells move with horizontal scrolling.
    connect(inner, &QScrollBar::valueChanged, this, [this] { m_footer->update(); });
    connect(m_hbar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);

    applyEditTriggers();
}

TRealGrid::~TRealGrid() = default;

// ---------------------------------------------------------------- checks

void TRealGrid::checkColumn(int col) const
{
    // Public accessors validate through these checks; the exception message names the grid's
    // objectName and the bounds.
    if (col < 0 || col >= m_model->cols.size())
        throw std::out_of_range(QStringLiteral("%1: column %2 out of range (%3 columns)")
                                    .arg(objectName()).arg(col).arg(m_model->cols.size())
                                    .toStdString());
}

void TRealGrid::checkCell(int col, int row) const
{
    checkColumn(col);
    checkRow(row);
}

void TRealGrid::checkRow(int row) const
{
    if (row < 0 || row >= m_model->rows.size())
        throw std::out_of_range(QStringLiteral("%1: row %2 out of range (%3 rows)")
                                    .arg(objectName()).arg(row).arg(m_model->rows.size())
                                    .toStdString());
}

int TRealGrid::columnOrThrow(const QString& fieldName) const
{
    const int col = ColumnIndex(fieldName);
    if (col < 0)
        throw std::out_of_range(QStringLiteral("%1: no column for field %2")
                                    .arg(objectName(), fieldName).toStdString());
    return col;
}

// ---------------------------------------------------------------- columns

TRealColumn TRealGrid::AddColumn(const QString& title, const QString& fieldName, int width)
{
    ColumnDef d;
    d.title = title;
    d.field = fieldName;
    d.width = width;
    m_model->appendColumn(d);
    const int col = int(m_model->cols.size()) - 1;
    applyColumn(col);
    return TRealColumn(this, col);
}

TRealColumn TRealGrid::AddCheckColumn(const QString& title, const QString& fieldName, int width)
{
    TRealColumn c = AddColumn(title, fieldName, width);
    m_model->cols[c.Index()].kind = TRealColumn::Check;
    return c;
}

TRealColumn TRealGrid::Column(int col)
{
    checkColumn(col);
    return TRealColumn(this, col);
}

TRealColumn TRealGrid::Column(const QString& fieldName)
{
    return TRealColumn(this, columnOrThrow(fieldName));
}

int TRealGrid::ColumnCount() const
{
    return int(m_model->cols.size());
}

int TRealGrid::ColumnIndex(const QString& fieldName) const
{
    // Matching ignores case and the first match wins; an empty name never matches, not even a
    // column without a field name.
    if (fieldName.isEmpty())
        return -1;
    for (int c = 0; c < m_model->cols.size(); ++c)
        if (m_model->cols.at(c).field.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void TRealGrid::ClearColumns()
{
    EndEdit();
    m_groups.clear();
    // Dropping the columns also drops all rows; groups go too, because they refer to column
    // indexes.
    m_model->resetAll(true);
    layoutParts();
}

void TRealGrid::AddTitleGroup(const QString& text, int firstCol, int lastCol)
{
    checkColumn(firstCol);
    checkColumn(lastCol);
    // Reversed bounds are accepted, so (5, 2) is stored as 2..5. Groups may overlap, but
    // groupIndexOf reports the one added first.
    if (lastCol < firstCol)
        std::swap(firstCol, lastCol);
    m_groups.append({text, firstCol, lastCol});
    // The first group doubles the header height, so both views lay out again.
    m_view->relayout();
    m_fixed->relayout();
    repaintHeaders();
}

void TRealGrid::ClearTitleGroups()
{
    m_groups.clear();
    m_view->relayout();
    m_fixed->relayout();
    repaintHeaders();
}

int TRealGrid::TitleGroupCount() const
{
    return int(m_groups.size());
}

QString TRealGrid::TitleGroupOf(int col) const
{
    const int g = groupIndexOf(col);
    return g < 0 ? QString() : m_groups.at(g).text;
}

int TRealGrid::groupIndexOf(int col) const
{
    for (int g = 0; g < m_groups.size(); ++g)
        if (col >= m_groups.at(g).first && col <= m_groups.at(g).last)
            return g;
    return -1;
}

void TRealGrid::setFixedCols(int count)
{
    m_fixedCols = qMax(0, count);
    // Reapplying the columns hides the non-fixed columns in the fixed view and resizes the
    // overlay.
    reapplyColumns();
}

void TRealGrid::applyColumn(int col)
{
    const ColumnDef& d = m_model->cols.at(col);
    // The views learn of columns only through model signals. While BeginUpdate holds those back, a
    // new column has no section yet, and reapplyColumns catches up after EndUpdate.
    if (col < m_view->horizontalHeader()->count()) {
        for (View* v : {m_view, m_fixed}) {
            if (v->columnWidth(col) != d.width)
                v->setColumnWidth(col, d.width);
        }
        m_view->setColumnHidden(col, !d.visible);
        // The fixed view shows only the visible columns among the first m_fixedCols.
        m_fixed->setColumnHidden(col, !d.visible || col >= m_fixedCols);
    }
    layoutParts();
}

void TRealGrid::reapplyColumns()
{
    // Postponed while updating; EndUpdate calls it after the reset.
    if (m_updateDepth)
        return;
    for (int c = 0; c < m_model->cols.size(); ++c)
        applyColumn(c);
    layoutParts();
}

void TRealGrid::repaintHeaders()
{
    m_view->horizontalHeader()->viewport()->update();
    m_fixed->horizontalHeader()->viewport()->update();
}

void TRealGrid::layoutParts()
{
    if (!m_view || !m_fixed || !m_footer)
        return; // still under construction
    int width = 0;
    // The overlay width is the sum of the visible fixed columns: with widths 80 and 60 and the
    // second hidden it is 80; zero hides the overlay.
    for (int c = 0; c < m_fixedCols && c < m_model->cols.size(); ++c)
        if (!m_view->isColumnHidden(c))
            width += m_view->columnWidth(c);
    if (width > 0) {
        const QRect vp = m_view->viewport()->geometry();
        const int top = m_view->horizontalHeader()->geometry().top();
        // It starts at the header's top so the fixed titles cover the scrolling ones, ends at the
        // viewport bottom, and is never wider than the viewport.
        const QRect want(vp.left(), top, qMin(width, vp.width()), vp.bottom() - top + 1);
        if (m_fixed->geometry() != want)
            m_fixed->setGeometry(want);
        if (!m_fixed->isVisible())
            m_fixed->show();
        // raise keeps it above the scrolling view's headers and viewport; the scroll value is
        // copied so a freshly shown overlay matches the rows beside it.
        m_fixed->raise();
        m_fixed->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
    } else if (m_fixed->isVisible()) {
        m_fixed->hide();
    }
    m_footer->update();
}

// ---------------------------------------------------------------- rows

int TRealGrid::RowCount() const
{
    return int(m_model->rows.size());
}

void TRealGrid::setRowCount(int count)
{
    count = qMax(0, count);
    const int n = RowCount();
    if (count > n) {
        m_model->insertRowsAt(n, count - n);
        // When rows are added and none is current, row 0 becomes current.
        selectFirstRowIfNone();
    } else if (count < n) {
        // An editor on a row about to be removed is committed and closed first.
        EndEdit();
        m_model->removeRowsAt(count, n - count);
    }
}

int TRealGrid::AddRow()
{
    const int at = RowCount();
    m_model->insertRowsAt(at, 1);
    selectFirstRowIfNone();
    return at;
}

int TRealGrid::AddRow(const QStringList& values)
{
    const int at = RowCount();
    m_model->insertRowsAt(at, 1);
    // Values beyond the column count are ignored. Cells are stored silently and then announced
    // with one row-wide dataChanged.
    for (int c = 0; c < values.size() && c < m_model->cols.size(); ++c)
        m_model->store(c, at, m_model->normalise(c, values.at(c)));
    m_model->rowChangedLook(at);
    selectFirstRowIfNone();
    return at;
}

void TRealGrid::InsertRow(int at)
{
    // at may equal RowCount, which appends.
    if (at < 0 || at > RowCount())
        throw std::out_of_range(QStringLiteral("%1: cannot insert at row %2 (%3 rows)")
                                    .arg(objectName()).arg(at).arg(RowCount()).toStdString());
    m_model->insertRowsAt(at, 1);
    selectFirstRowIfNone();
}

void TRealGrid::DeleteRow(int at)
{
    if (at < 0 || at >= RowCount())
        throw std::out_of_range(QStringLiteral("%1: cannot delete row %2 (%3 rows)")
                                    .arg(objectName()).arg(at).arg(RowCount()).toStdString());
    EndEdit();
    m_model->removeRowsAt(at, 1);
}

void TRealGrid::Clear()
{
    EndEdit();
    // EndUpdate then starts at row 0 instead of the row remembered by BeginUpdate.
    if (m_updateDepth)
        m_clearedInUpdate = true;
    m_model->resetAll(false);
}

void TRealGrid::BeginUpdate()
{
    // Nested calls only count. The outermost call closes the editor, remembers the current row and
    // opens the bulk reset.
    if (m_updateDepth++ > 0)
        return;
    EndEdit();
    m_rowBeforeUpdate = Row();
    m_clearedInUpdate = false;
    m_model->beginBulk();
}

void TRealGrid::EndUpdate()
{
    if (m_updateDepth == 0)
        return;
    if (m_updateDepth > 1) {
        --m_updateDepth;
        return;
    }
    m_model->endBulk(); // still quiet: the reset handlers wait for the lines below
    m_updateDepth = 0;
    reapplyColumns();
    footerChanged();
    const int n = RowCount();
    // The row to restore is clamped: row 7 before the update with 5 rows after gives 4, after
    // Clear it is 0, and with no rows it is -1 and only syncCurrentRow runs.
    int target = m_clearedInUpdate ? 0 : m_rowBeforeUpdate;
    if (target >= n)
        target = n - 1;
    if (target < 0 && n > 0)
        target = 0;
    if (target >= 0)
        setRow(target);
    else
        syncCurrentRow();
}

// ---------------------------------------------------------------- cells

QString TRealGrid::Cells(int col, int row) const
{
    checkCell(col, row);
    return m_model->raw(col, row);
}

QString TRealGrid::Cells(const QString& fieldName, int row) const
{
    return Cells(columnOrThrow(fieldName), row);
}

void TRealGrid::setCells(int col, int row, const QString& text)
{
    checkCell(col, row);
    if (m_model->store(col, row, m_model->normalise(col, text)))
        m_model->cellChanged(col, row);
}

void TRealGrid::setCells(const QString& fieldName, int row, const QString& text)
{
    setCells(columnOrThrow(fieldName), row, text);
}

double TRealGrid::Number(int col, int row) const
{
    // Empty or non-numeric text reads as 0.
    return NumberFormat::parse(Cells(col, row)).value_or(0.0);
}

double TRealGrid::Number(const QString& fieldName, int row) const
{
    return Number(columnOrThrow(fieldName), row);
}

void TRealGrid::setNumber(int col, int row, double value)
{
    // plainText keeps up to fifteen significant digits without grouping, so 0.1 + 0.2 is stored as
    // "0.3".
    setCells(col, row, NumberFormat::plainText(value));
}

void TRealGrid::setNumber(const QString& fieldName, int row, double value)
{
    setNumber(columnOrThrow(fieldName), row, value);
}

bool TRealGrid::Checked(int col, int row) const
{
    return Cells(col, row) == QLatin1String("1");
}

void TRealGrid::setChecked(int col, int row, bool checked)
{
    setCells(col, row, checked ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TRealGrid::DisplayText(int col, int row) const
{
    checkCell(col, row);
    return m_model->display(col, row);
}

int TRealGrid::RowState(int row) const
{
    checkRow(row);
    return m_model->rows.at(row).state;
}

void TRealGrid::setRowState(int row, int state)
{
    checkRow(row);
    // No signal and no repaint; the value only matters to callers.
    m_model->rows[row].state = state;
}

// ---------------------------------------------------------------- current position

int TRealGrid::Row() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TRealGrid::setRow(int row)
{
    if (row != -1 && (row < 0 || row >= RowCount()))
        throw std::out_of_range(QStringLiteral("%1: row %2 out of range (%3 rows)")
                                    .arg(objectName()).arg(row).arg(RowCount()).toStdString());
    // During an update only the target is remembered; EndUpdate applies it.
    if (m_updateDepth) {
        m_rowBeforeUpdate = row;
        m_clearedInUpdate = false;
        return;
    }
    if (row < 0) {
        // -1 clears the current cell and the selection.
        m_view->selectionModel()->clear();
        syncCurrentRow();
        return;
    }
    // The current column is kept if visible, else the first visible one is used; when every column
    // is hidden the loop stops at the last.
    int col = Col();
    if (col < 0 || m_view->isColumnHidden(col)) {
        col = 0;
        while (col < ColumnCount() - 1 && m_view->isColumnHidden(col))
            ++col;
    }
    // A grid without columns has no cell to make current.
    if (ColumnCount() == 0)
        return;
    m_view->setCurrentIndex(m_model->index(row, col));
    syncCurrentRow();
}

int TRealGrid::Col() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.column() : -1;
}

void TRealGrid::setCol(int col)
{
    checkColumn(col);
    const int row = Row();
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, col));
}

void TRealGrid::selectFirstRowIfNone()
{
    if (m_updateDepth == 0 && Row() < 0 && RowCount() > 0)
        setRow(0);
}

void TRealGrid::syncCurrentRow()
{
    // Skipped during an update; EndUpdate calls it afterwards.
    if (m_updateDepth)
        return;
    const int now = Row();
    if (now == m_lastRow)
        return;
    // Leaving a row edited through the views emits rowPosted for it before rowChanged.
    if (m_editedRow.isValid() && m_editedRow.row() != now) {
        const int posted = m_editedRow.row();
        m_editedRow = QPersistentModelIndex();
        emit rowPosted(posted);
    }
    const int old = m_lastRow;
    m_lastRow = now;
    // The old and the new row both repaint their indicator, which headerData draws at m_lastRow.
    for (int r : {old, now})
        if (r >= 0 && r < RowCount())
            emit m_model->headerDataChanged(Qt::Vertical, r, r);
    emit rowChanged(now, old);
}

// ---------------------------------------------------------------- editing

bool TRealGrid::cellEditable(int col) const
{
    // Editing is one switch for the whole grid, and read-only columns stay closed even when it is
    // on.
    return m_editing && !m_model->cols.at(col).readOnly;
}

void TRealGrid::setEditing(bool editing)
{
    // Turning editing off commits and closes any open editor first.
    if (!editing)
        EndEdit();
    m_editing = editing;
    applyEditTriggers();
    Invalidate();
}

void TRealGrid::setAlwaysShowEditor(bool always)
{
    m_alwaysShowEditor = always;
    applyEditTriggers();
}

void TRealGrid::setEnterMovesToNextCell(bool enabled)
{
    m_enterNext = enabled;
}

void TRealGrid::applyEditTriggers()
{
    QAbstractItemView::EditTriggers t = QAbstractItemView::NoEditTriggers;
    if (m_editing) {
        t = QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
          | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
        // With AlwaysShowEditor, moving to a cell opens its editor at once.
        if (m_alwaysShowEditor)
            t |= QAbstractItemView::CurrentChanged;
    }
    m_view->setEditTriggers(t);
    m_fixed->setEditTriggers(t);
}

bool TRealGrid::isEditorOpen() const
{
    return m_view->editorOpen() || m_fixed->editorOpen();
}

void TRealGrid::EndEdit()
{
    m_view->closeOpenEditor();
    m_fixed->closeOpenEditor();
}

void TRealGrid::Post()
{
    EndEdit();
    // Emits rowPosted for a row edited through the views even if it is still current; without such
    // an edit nothing is emitted.
    if (m_editedRow.isValid()) {
        const int posted = m_editedRow.row();
        m_editedRow = QPersistentModelIndex();
        emit rowPosted(posted);
    }
}

void TRealGrid::moveToNextEditableCell()
{
    const int row = Row();
    if (row < 0)
        return;
    const int n = ColumnCount();
    // A target is a visible, editable column; hidden or read-only columns are skipped.
    auto target = [&](int c) { return m_model->cols.at(c).visible && cellEditable(c); };
    for (int c = Col() + 1; c < n; ++c) {
        if (target(c)) {
            m_view->setCurrentIndex(m_model->index(row, c));
            return;
        }
    }
    // On the last row the search stops without moving.
    if (row + 1 >= RowCount())
        return;
    for (int c = 0; c < n; ++c) {
        if (target(c)) {
            m_view->setCurrentIndex(m_model->index(row + 1, c));
            return;
        }
    }
    setRow(row + 1); // nothing editable: the next row
}

// ---------------------------------------------------------------- appearance

void TRealGrid::setRowSelect(bool wholeRows)
{
    const auto behaviour = wholeRows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems;
    m_view->setSelectionBehavior(behaviour);
    m_fixed->setSelectionBehavior(behaviour);
    // Setting the current index again reselects it under the new behaviour.
    if (Row() >= 0)
        m_view->setCurrentIndex(m_view->currentIndex());
}

void TRealGrid::setRowHeight(int height)
{
    // Heights below 4 pixels are raised to 4, the minimum section size set on the views.
    m_rowHeight = qMax(4, height);
    for (View* v : {m_view, m_fixed})
        v->verticalHeader()->setDefaultSectionSize(m_rowHeight);
    m_footer->setFixedHeight(m_rowHeight);
}

void TRealGrid::setTitleHeight(int height)
{
    m_titleHeight = qMax(4, height);
    m_view->relayout();
    m_fixed->relayout();
    repaintHeaders();
}

void TRealGrid::setIndicatorWidth(int width)
{
    m_indicatorWidth = qMax(0, width);
    QHeaderView* h = m_view->verticalHeader();
    // A positive width shows the row-indicator column with its current-row arrow; 0 hides it.
    if (m_indicatorWidth > 0) {
        h->setFixedWidth(m_indicatorWidth);
        h->show();
    } else {
        h->hide();
    }
    m_view->relayout();
}

void TRealGrid::setRowColor(int row, const QColor& background, const QColor& font)
{
    checkRow(row);
    RowData& r = m_model->rows[row];
    r.background = background;
    r.font = font;
    m_model->rowChangedLook(row);
}

TCellStyle TRealGrid::RowColor(int row) const
{
    checkRow(row);
    const RowData& r = m_model->rows.at(row);
    return TCellStyle{r.background, r.font, false};
}

void TRealGrid::setCellColor(int col, int row, const QColor& background, const QColor& font)
{
    checkCell(col, row);
    auto& list = m_model->rows[row].cellColors;
    // Each column has at most one entry: an existing entry is overwritten, otherwise one is added.
    // Invalid colours fall back to the row and column colours.
    for (CellColor& cc : list) {
        if (cc.col == col) {
            cc.background = background;
            cc.font = font;
            m_model->cellChanged(col, row);
            return;
        }
    }
    list.append({col, background, font});
    m_model->cellChanged(col, row);
}

void TRealGrid::ClearCellColors(int row)
{
    checkRow(row);
    m_model->rows[row].cellColors.clear();
    m_model->rowChangedLook(row);
}

void TRealGrid::setCellStyler(std::function<void(int, int, TCellStyle&)> styler)
{
    // The styler runs on every style lookup for a cell, after all stored colours, so its changes
    // win.
    m_styler = std::move(styler);
    Invalidate();
}

void TRealGrid::Invalidate()
{
    m_view->viewport()->update();
    m_fixed->viewport()->update();
    repaintHeaders();
    m_footer->update();
}

// ---------------------------------------------------------------- footer

void TRealGrid::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    // Every setFooter* call shows the footer; ClearFooter does not hide it.
    m_footer->setVisible(visible);
}

void TRealGrid::setFooterTitle(const QString& title)
{
    m_footerTitle = title;
    m_footer->update();
}

void TRealGrid::setFooterText(int col, const QString& text)
{
    checkColumn(col);
    ColumnDef& d = m_model->cols[col];
    d.footer = FooterKind::Text;
    d.footerText = text;
    setFooterVisible(true);
    footerChanged();
}

void TRealGrid::setFooterNumber(int col, double value, const QString& format)
{
    checkColumn(col);
    ColumnDef& d = m_model->cols[col];
    d.footer = FooterKind::Number;
    d.footerValue = value;
    d.footerFormat = format;
    setFooterVisible(true);
    footerChanged();
}

void TRealGrid::setFooterCount(int col)
{
    checkColumn(col);
    ColumnDef& d = m_model->cols[col];
    d.footer = FooterKind::Count;
    d.footerFormat = QStringLiteral("#,##0");
    setFooterVisible(true);
    footerChanged();
}

void TRealGrid::setFooterSum(int col, const QString& format)
{
    checkColumn(col);
    ColumnDef& d = m_model->cols[col];
    d.footer = FooterKind::Sum;
    d.footerFormat = format;
    setFooterVisible(true);
    footerChanged();
}

void TRealGrid::ClearFooter(int col)
{
    checkColumn(col);
    ColumnDef& d = m_model->cols[col];
    d.footer = FooterKind::None;
    d.footerText.clear();
    footerChanged();
}

void TRealGrid::setFooterFontColor(const QColor& color)
{
    m_footerFontColor = color;
    m_footer->update();
}

void TRealGrid::footerChanged()
{
    // Only marks the totals stale; computeFooters redoes them at the next paint or FooterText or
    // FooterValue call.
    m_footerDirty = true;
    if (m_footerVisible)
        m_footer->update();
}

void TRealGrid::computeFooters() const
{
    if (!m_footerDirty)
        return;
    m_footerDirty = false;
    const int rows = RowCount();
    for (int c = 0; c < m_model->cols.size(); ++c) {
        ColumnDef& d = m_model->cols[c];
        // Pattern precedence: the footer's own format, then the column's display format, then
        // "#,##0".
        const QString pattern = !d.footerFormat.isEmpty() ? d.footerFormat
                              : !d.format.isEmpty()       ? d.format
                                                          : QStringLiteral("#,##0");
        switch (d.footer) {
        case FooterKind::None:
            d.footerShown.clear();
            break;
        case FooterKind::Text:
            d.footerShown = d.footerText;
            break;
        case FooterKind::Count:
            d.footerValue = rows;
            d.footerShown = NumberFormat::format(rows, pattern);
            break;
        case FooterKind::Sum: {
            double sum = 0;
            // Cells that are empty or not numbers count as 0.
            for (int r = 0; r < rows; ++r)
                sum += NumberFormat::parse(m_model->raw(c, r)).value_or(0.0);
            // Fifteen significant digits: the residue of binary addition goes.
            d.footerValue = NumberFormat::plainText(sum).toDouble();
            d.footerShown = NumberFormat::format(d.footerValue, pattern);
            break;
        }
        case FooterKind::Number:
            d.footerShown = NumberFormat::format(d.footerValue, pattern);
            break;
        }
    }
}

QString TRealGrid::FooterText(int col) const
{
    checkColumn(col);
    computeFooters();
    return m_model->cols.at(col).footerShown;
}

double TRealGrid::FooterValue(int col) const
{
    checkColumn(col);
    computeFooters();
    const ColumnDef& d = m_model->cols.at(col);
    // A text footer reports its number if the text is one, else 0; a column without a footer gives
    // 0.
    if (d.footer == FooterKind::Text)
        return NumberFormat::parse(d.footerText).value_or(0.0);
    return d.footer == FooterKind::None ? 0.0 : d.footerValue;
}

// ---------------------------------------------------------------- sorting

void TRealGrid::Sort(int col, Qt::SortOrder order, bool setMark)
{
    checkColumn(col);
    // An open editor is committed before the rows move.
    EndEdit();
    const int rows = RowCount();
    QStringList values;
    values.reserve(rows);
    for (int r = 0; r < rows; ++r)
        values.append(m_model->raw(col, r));
    // Text columns are compared with GridSort's Auto mode; Number and Check columns are compared
    // numerically.
    const GridSort::Compare compare = m_model->cols.at(col).kind == TRealColumn::Text
                                        ? GridSort::Compare::Auto
                                        : GridSort::Compare::Numeric;
    // The current row moves with its data through the persistent-index remapping in permute.
    m_model->permute(GridSort::stableOrder(values, order, compare));
    if (setMark)
        setSortMark(col, GridSort::markOf(order));
    if (Row() >= 0) {
        m_view->scrollTo(m_view->currentIndex());
        // When the grid always shows editors, the current cell scrolled into view gets its editor
        // back.
        if (m_editing && m_alwaysShowEditor)
            m_view->edit(m_view->currentIndex());
    }
    syncCurrentRow();
    emit sorted(col, order);
}

GridSort::Mark TRealGrid::SortMark(int col) const
{
    checkColumn(col);
    return m_model->cols.at(col).mark;
}

void TRealGrid::setSortMark(int col, GridSort::Mark mark)
{
    checkColumn(col);
    m_model->cols[col].mark = mark;
    repaintHeaders();
}

void TRealGrid::ClearSortMarks()
{
    for (ColumnDef& d : m_model->cols)
        d.mark = GridSort::Mark::None;
    repaintHeaders();
}

void TRealGrid::headerClicked(int logical, int pressY, int headerHeight)
{
    // Sections out of range are ignored. With titleHeight 20 in a 40-pixel grouped header, a press
    // at y 15 lands on the band and emits nothing.
    if (logical < 0 || logical >= ColumnCount())
        return;
    // A click on a group band is not a click on a title.
    if (groupIndexOf(logical) >= 0 && pressY < headerHeight - m_titleHeight)
        return;
    emit titleClicked(logical);
}

// ---------------------------------------------------------------- inner widgets

QTableView* TRealGrid::view() const
{
    return m_view;
}

QTableView* TRealGrid::fixedView() const
{
    // Null when there are no fixed columns, even though the widget exists.
    return m_fixedCols > 0 ? m_fixed : nullptr;
}

QWidget* TRealGrid::footerWidget() const
{
    return m_footer;
}

TRealGrid* TRealGrid::fromWidget(QWidget* widget)
{
    // Walks up from an inner widget, such as a view, header or editor, to the enclosing grid; null
    // if there is none.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* grid = qobject_cast<TRealGrid*>(w))
            return grid;
    return nullptr;
}
