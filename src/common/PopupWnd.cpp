/*
 * The code search window and its helpers: a painter of small toolbar glyphs, a rewriter that adds
 * a LIKE condition to a statement, and the dialog that lists a statement's rows. Callers set the
 * database, full statement, parameters, titles and widths, then call Open, which runs a statement
 * through Load and widens the window with FitWidth. Load copies every row into m_rows, which the
 * values handed back are read from, and mirrors them into the grid's model for display. Search
 * rewrites the full statement with WithSearchCondition and reloads. Key presses on the controls
 * and the dialog go through HandleKey, and Pick or Cancel end the dialog with done().
 */
#include "common/PopupWnd.h"

#include "common/Fonts.h"
#include "common/Messages.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>


// ---------------------------------------------------------------------------
// Glyphs

QIcon LookupGlyph(TLookupGlyph glyph)
{
    // Each call paints a new 16x16 icon on a transparent pixmap; nothing is cached.
    const int size = 16;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(QStringLiteral("#1f3a68"));
    p.setPen(QPen(ink, 1.6));
    p.setBrush(Qt::NoBrush);

    // A filled triangle whose tip sits at (tipX, 8) and whose base is the vertical from y 3.5 to
    // 12.5 at baseX: Prior (4.5, 11) points left, Next (11.5, 5) points right.
    auto triangle = [&](qreal tipX, qreal baseX) {
        QPainterPath path;
        path.moveTo(tipX, 8);
        path.lineTo(baseX, 3.5);
        path.lineTo(baseX, 12.5);
        path.closeSubpath();
        p.fillPath(path, ink);
    };

    switch (glyph) {
    case TLookupGlyph::Magnifier:
        p.setBrush(QColor(QStringLiteral("#dbe8f7")));
        p.drawEllipse(QRectF(2.5, 2.5, 8, 8));
        p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.2, 10.2), QPointF(13.5, 13.5));
        break;
    case TLookupGlyph::First:
        // First and Last add a bar on the side the triangle points to.
        p.fillRect(QRectF(3, 3.5, 1.8, 9), ink);
        triangle(5.5, 12);
        break;
    case TLookupGlyph::Prior:
        triangle(4.5, 11);
        break;
    case TLookupGlyph::Next:
        triangle(11.5, 5);
        break;
    case TLookupGlyph::Last:
        triangle(10.5, 4);
        p.fillRect(QRectF(11.2, 3.5, 1.8, 9), ink);
        break;
    case TLookupGlyph::Ok:
        p.setPen(QPen(QColor(QStringLiteral("#1a7f2e")), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case TLookupGlyph::Cancel:
        p.setPen(QPen(QColor(QStringLiteral("#b3261e")), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    p.end();
    return QIcon(pm);
}

// ---------------------------------------------------------------------------
// The search condition

namespace {

// pos and end are character offsets of the token, end exclusive, into the statement; depth is the
// parenthesis depth, and a ")" carries the depth of its "(".
struct Token {
    QString word; // upper case for words; the character itself otherwise
    int pos;
    int end;
    int depth;
    bool isWord;
};

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// The statement's tokens with their parenthesis depth; quoted texts and
// identifiers become one token each, comments and parameters are skipped.
QList<Token> tokenize(const QString& s)
{
    QList<Token> out;
    const int n = int(s.size());
    int depth = 0;
    for (int i = 0; i < n;) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            // A "--" comment runs to the newline, which is left for the space branch to skip.
            const int eol = s.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? n : eol;
        } else if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const int close = s.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside the text is an escaped quote, so 'It''s' stays one token; an
            // unclosed quote runs to the end, which qMin keeps in range. The token's word is only
            // the quote character, so a quoted name never matches a keyword.
            int j = i + 1;
            while (j < n) {
                if (s.at(j) == c) {
                    if (j + 1 < n && s.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const int end = qMin(j + 1, n);
            out.append({QString(c), i, end, depth, false});
            i = end;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(s.at(i + 1))) {
            int j = i + 1;
            while (j < n && isNameChar(s.at(j)))
                ++j;
            out.append({QStringLiteral(":"), i, j, depth, false});
            i = j;
        } else if (isNameChar(c)) {
            int j = i;
            while (j < n && isNameChar(s.at(j)))
                ++j;
            out.append({s.mid(i, j - i).toUpper(), i, j, depth, true});
            i = j;
        } else {
            // Depth drops before the ")" is stored and never below zero, so an unbalanced ")"
            // cannot make later tokens look nested deeper than top level.
            if (c == QLatin1Char(')'))
                depth = qMax(0, depth - 1);
            out.append({QString(c), i, i + 1, depth, false});
            if (c == QLatin1Char('('))
                ++depth;
            ++i;
        }
    }
    return out;
}

// Index of the first top-level word among `words` at or after token `from`, or -1.
int findTop(const QList<Token>& t, int from, const QStringList& words)
{
    // qMax lets callers pass -1 or a found index unchecked.
    for (int i = qMax(0, from); i < t.size(); ++i) {
        if (t[i].depth != 0 || !t[i].isWord || !words.contains(t[i].word))
            continue;
        // GROUP and ORDER only count as the start of "GROUP BY" / "ORDER BY".
        if ((t[i].word == QLatin1String("GROUP") || t[i].word == QLatin1String("ORDER"))
            && !(i + 1 < t.size() && t[i + 1].word == QLatin1String("BY")))
            continue;
        return i;
    }
    return -1;
}

// The spaces and tabs that open the line holding `pos`, used to indent inserted text like the
// clause around it.
QString lineIndent(const QString& s, int pos)
{
    const int start = s.lastIndexOf(QLatin1Char('\n'), pos - 1) + 1;
    int i = start;
    while (i < pos && (s.at(i) == QLatin1Char(' ') || s.at(i) == QLatin1Char('\t')))
        ++i;
    return s.mid(start, i - start);
}

// True only when nothing but blanks precedes `pos` on its line and that line is not the
// statement's first.
bool startsLine(const QString& s, int pos)
{
    const int start = s.lastIndexOf(QLatin1Char('\n'), pos - 1) + 1;
    for (int i = start; i < pos; ++i)
        if (!s.at(i).isSpace())
            return false;
    return start > 0;
}

// What the condition compares for result column `column`: the expression of
// the select list when the column is an alias of one or a qualified column
// (a decoded name, "A.ITEM_CODE"), otherwise the column name itself.
QString columnExpression(const QString& sql, const QList<Token>& t, int select, int from, const QString& column)
{
    // Without a SELECT ... FROM the column name is compared as it stands.
    if (select < 0 || from < 0)
        return column;
    const QString want = column.toUpper();
    int first = select + 1;
    if (first < from && (t[first].word == QLatin1String("DISTINCT") || t[first].word == QLatin1String("ALL")))
        ++first;
    for (int i = first; i < from;) {
        int j = i;
        // Each select item runs up to the next top-level comma, so commas inside function calls do
        // not split it.
        while (j < from && !(t[j].depth == 0 && t[j].word == QLatin1String(",")))
            ++j;
        const int last = j - 1; // the item's tokens are i..last
        if (last >= i) {
            const Token& tail = t[last];
            const bool qualified = last - 1 >= i && t[last - 1].word == QLatin1String(".");
            // Examples: "A.ITEM_CODE" ends in the wanted name and is qualified, so it is returned
            // whole; "SUM(QTY) AS TOTAL" for TOTAL drops the alias and AS, giving "SUM(QTY)"; "QTY
            // TOTAL" gives "QTY". The first matching item wins.
            if (tail.isWord && tail.word == want) {
                if (last == i || qualified) // a column, possibly qualified
                    return sql.mid(t[i].pos, tail.end - t[i].pos);
                int exprLast = last - 1;
                if (t[exprLast].word == QLatin1String("AS"))
                    --exprLast;
                if (exprLast >= i)
                    return sql.mid(t[i].pos, t[exprLast].end - t[i].pos);
            }
        }
        i = j + 1;
    }
    return column;
}

} // namespace

// The parameter name Search binds the search text to.
QString TfrmPopupWnd::SearchParam()
{
    return QStringLiteral("POPUP_SEARCH");
}

QString TfrmPopupWnd::WithSearchCondition(const QString& sql, const QString& column, const QString& param)
{
    // The column comes from the statement's result and goes into the text
    // of the statement: only a plain name is accepted.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    // Both names are pasted into the statement's text rather than bound, hence the check; a
    // failure raises db::DbError, which Search reports.
    if (!plain.match(column).hasMatch())
        throw db::DbError(QStringLiteral("이 열로는 검색할 수 없습니다: %1").arg(column));
    if (!plain.match(param).hasMatch())
        throw db::DbError(QStringLiteral("잘못된 매개변수 이름입니다: %1").arg(param));

    const QList<Token> t = tokenize(sql);
    // In a compound statement the condition goes into its last query.
    int start = 0;
    // The last top-level UNION, INTERSECT or EXCEPT decides where the last query begins, and every
    // search below starts there.
    for (int i = 0; i < t.size(); ++i)
        if (t[i].depth == 0 && t[i].isWord
            && (t[i].word == QLatin1String("UNION") || t[i].word == QLatin1String("INTERSECT")
                || t[i].word == QLatin1String("EXCEPT")))
            start = i + 1;
    // Each clause is searched for from the one found before it, falling back to `start`, so
    // keywords in the select list or in subqueries are not taken.
    const int select = findTop(t, start, {QStringLiteral("SELECT")});
    const int from = findTop(t, select < 0 ? start : select, {QStringLiteral("FROM")});
    const int where = findTop(t, from < 0 ? start : from, {QStringLiteral("WHERE")});
    static const QStringList tails{QStringLiteral("GROUP"),  QStringLiteral("HAVING"), QStringLiteral("WINDOW"),
                                   QStringLiteral("ORDER"),  QStringLiteral("LIMIT"),  QStringLiteral("OFFSET"),
                                   QStringLiteral("FETCH"),  QStringLiteral("FOR")};
    // The first clause that follows WHERE, or FROM when there is no WHERE; the condition must go
    // before it.
    const int tail = findTop(t, where >= 0 ? where : (from >= 0 ? from : start), tails);

    // CAST to VARCHAR lets numeric and date columns be matched against the search text too.
    const QString condition = QStringLiteral("CAST(%1 AS VARCHAR) LIKE :%2")
                                  .arg(columnExpression(sql, t, select, from, column), param);
    const bool multiLine = sql.contains(QLatin1Char('\n'));

    // The end of the statement's text, before trailing blanks and ";".
    int end = int(sql.size());
    // Trailing blanks and semicolons stay after the inserted text.
    while (end > 0 && (sql.at(end - 1).isSpace() || sql.at(end - 1) == QLatin1Char(';')))
        --end;

    QString out = sql;
    if (where >= 0) {
        // After the last condition of the WHERE clause; a clause with a
        // top-level OR is put in parentheses first.
        int bodyEnd = tail >= 0 ? t[tail].pos : end;
        while (bodyEnd > t[where].end && out.at(bodyEnd - 1).isSpace())
            --bodyEnd;
        const int lastBody = tail >= 0 ? tail : int(t.size());
        bool hasOr = false;
        // Only an OR at depth 0 matters; an OR inside parentheses already binds tighter than the
        // added AND.
        for (int i = where + 1; i < lastBody; ++i)
            hasOr = hasOr || (t[i].depth == 0 && t[i].word == QLatin1String("OR"));
        // In a multi-line statement the AND goes on its own line, indented two spaces deeper than
        // WHERE.
        const QString addition = multiLine
            ? QStringLiteral("\n") + lineIndent(sql, t[where].pos) + QStringLiteral("  AND ") + condition
            : QStringLiteral(" AND ") + condition;
        // The ")" is inserted at the later position first, so the "(" position taken from the
        // tokens is still valid. Example: "SELECT * FROM T WHERE A=1 OR B=2 ORDER BY C" with
        // column C and parameter P becomes "... WHERE (A=1 OR B=2) AND CAST(C AS VARCHAR) LIKE :P
        // ORDER BY C".
        out.insert(bodyEnd, (hasOr ? QStringLiteral(")") : QString()) + addition);
        if (hasOr && where + 1 < t.size())
            out.insert(t[where + 1].pos, QLatin1Char('('));
    } else if (tail >= 0) {
        // No WHERE but a later clause: a WHERE is inserted just before that clause's keyword, and
        // when the keyword opens its own line, the keyword moves to a new line with its former
        // indent.
        const int pos = t[tail].pos;
        if (multiLine && startsLine(sql, pos))
            out.insert(pos, QStringLiteral("WHERE ") + condition + QLatin1Char('\n') + lineIndent(sql, pos));
        else
            out.insert(pos, QStringLiteral("WHERE ") + condition + QLatin1Char(' '));
    } else {
        // Neither WHERE nor a later clause: the WHERE goes at the end, before any trailing ";",
        // indented like FROM in a multi-line statement.
        const QString indent = from >= 0 ? lineIndent(sql, t[from].pos) : QString();
        out.insert(end, multiLine ? QStringLiteral("\n") + indent + QStringLiteral("WHERE ") + condition
                                  : QStringLiteral(" WHERE ") + condition);
    }
    return out;
}

// ---------------------------------------------------------------------------
// The window

namespace {

// Toolbar buttons never take the focus, so the keyboard stays with the search text or the grid; an
// empty hint sets no tooltip.
QToolButton* toolButton(QWidget* parent, const QString& name, TLookupGlyph glyph, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(LookupGlyph(glyph));
    b->setAutoRaise(true);
    b->setFixedSize(23, 22);
    b->setFocusPolicy(Qt::NoFocus);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

} // namespace

TfrmPopupWnd::TfrmPopupWnd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPopupWnd"));
    setWindowTitle(QStringLiteral("코드검색"));
    setFont(FormFont());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Tool bar: navigator, confirm, cancel; search at the right edge.
    auto* toolbar = new QWidget(this);
    auto* tl = new QHBoxLayout(toolbar);
    tl->setContentsMargins(2, 2, 2, 2);
    tl->setSpacing(0);
    DBNavigator = new QWidget(toolbar);
    DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
    auto* nl = new QHBoxLayout(DBNavigator);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->setSpacing(0);
    SpeedButtonFirst = toolButton(DBNavigator, QStringLiteral("SpeedButtonFirst"), TLookupGlyph::First, {});
    SpeedButtonPrior = toolButton(DBNavigator, QStringLiteral("SpeedButtonPrior"), TLookupGlyph::Prior, {});
    SpeedButtonNext = toolButton(DBNavigator, QStringLiteral("SpeedButtonNext"), TLookupGlyph::Next, {});
    SpeedButtonLast = toolButton(DBNavigator, QStringLiteral("SpeedButtonLast"), TLookupGlyph::Last, {});
    for (QToolButton* b : {SpeedButtonFirst, SpeedButtonPrior, SpeedButtonNext, SpeedButtonLast})
        nl->addWidget(b);
    tl->addWidget(DBNavigator);
    tl->addSpacing(6);
    SpeedButtonOk = toolButton(toolbar, QStringLiteral("SpeedButtonOk"), TLookupGlyph::Ok, QStringLiteral("확인 Enter"));
    SpeedButtonCancel =
        toolButton(toolbar, QStringLiteral("SpeedButtonCancel"), TLookupGlyph::Cancel, QStringLiteral("취소 Esc"));
    tl->addWidget(SpeedButtonOk);
    tl->addWidget(SpeedButtonCancel);
    tl->addStretch(1);
    SpeedButtonRetrieve = toolButton(toolbar, QStringLiteral("SpeedButtonRetrieve"), TLookupGlyph::Magnifier,
                                     QStringLiteral("조회 Ctrl+A"));
    tl->addWidget(SpeedButtonRetrieve);
    outer->addWidget(toolbar);

    // Search bar: column chooser and search text.
    auto* searchBar = new QWidget(this);
    auto* sl = new QHBoxLayout(searchBar);
    sl->setContentsMargins(0, 0, 0, 2);
    sl->setSpacing(2);
    ComboBox = new QComboBox(searchBar);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    ComboBox->setEditable(false);
    ComboBox->setFixedWidth(110);
    Edit = new QLineEdit(searchBar);
    Edit->setObjectName(QStringLiteral("Edit"));
    sl->addWidget(ComboBox);
    sl->addWidget(Edit, 1);
    outer->addWidget(searchBar);

    m_model = new QStandardItemModel(this);
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setModel(m_model);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setShowGrid(true);
    DBGrid->setWordWrap(false);
    DBGrid->setTabKeyNavigation(false);
    DBGrid->verticalHeader()->hide();
    DBGrid->verticalHeader()->setDefaultSectionSize(DBGrid->fontMetrics().height() + 6);
    DBGrid->horizontalHeader()->setHighlightSections(false);
    DBGrid->horizontalHeader()->setStretchLastSection(false);
    DBGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    outer->addWidget(DBGrid, 1);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    PanelStatus = new QLabel(status);
    PanelStatus->setObjectName(QStringLiteral("PanelStatus"));
    PanelStatus->setFixedWidth(50);
    PanelStatus->setAlignment(Qt::AlignCenter);
    status->addWidget(PanelStatus);
    outer->addWidget(status);

    resize(239, 413);

    // The navigator relies on SetCurrentRow clamping: Prior on row 0 asks for -1 and stays on 0,
    // Next with no current row (-1) goes to row 0.
    connect(SpeedButtonFirst, &QToolButton::clicked, this, [this] { SetCurrentRow(0); });
    connect(SpeedButtonPrior, &QToolButton::clicked, this, [this] { SetCurrentRow(CurrentRow() - 1); });
    connect(SpeedButtonNext, &QToolButton::clicked, this, [this] { SetCurrentRow(CurrentRow() + 1); });
    connect(SpeedButtonLast, &QToolButton::clicked, this, [this] { SetCurrentRow(RowCount() - 1); });
    connect(SpeedButtonOk, &QToolButton::clicked, this, &TfrmPopupWnd::Pick);
    connect(SpeedButtonCancel, &QToolButton::clicked, this, &TfrmPopupWnd::Cancel);
    connect(SpeedButtonRetrieve, &QToolButton::clicked, this, &TfrmPopupWnd::Search);
    connect(DBGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Pick();
    });

    // The filter lets HandleKey see these controls' key presses before the controls act on them.
    for (QWidget* w : {static_cast<QWidget*>(Edit), static_cast<QWidget*>(DBGrid), static_cast<QWidget*>(ComboBox)})
        w->installEventFilter(this);
    // Closing the window any other way than Pick reports Rejected.
    setResult(QDialog::Rejected);
}

TfrmPopupWnd::~TfrmPopupWnd() = default;

void TfrmPopupWnd::setDatabase(db::Database* database) { m_db = database; }
void TfrmPopupWnd::setSQL(const QString& sql) { m_sql = sql; }
void TfrmPopupWnd::setParams(const QVariantHash& params) { m_params = params; }
void TfrmPopupWnd::setColumnTitles(const QStringList& titles) { m_titles = titles; }
void TfrmPopupWnd::setColumnWidths(const QStringList& widths) { m_widths = widths; }

// FitWidth only after Load, because it sums the widths ApplyColumns has just set.
void TfrmPopupWnd::Open(const QString& sql, const QVariantHash& values)
{
    Load(sql, values);
    FitWidth();
}

void TfrmPopupWnd::Load(const QString& sql, const QVariantHash& values)
{
    // A null database means the default connection, dbsDB().
    db::Database& database = m_db ? *m_db : db::dbsDB();
    db::Query q(database, sql);
    q.bindAll(values);
    q.exec();
    // Every row is copied into m_rows; the values handed back come from there, while the model
    // only displays.
    QStringList fields = q.fieldNames();
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row << q.value(i);
        rows << row;
    }

    // Compared before m_fields is replaced, so a reload with the same columns keeps the chosen
    // search column.
    const bool sameColumns = fields == m_fields;
    m_currentSql = sql;
    m_fields = fields;
    m_rows = rows;

    // clear() also drops the header data, which ApplyColumns sets again.
    m_model->clear();
    m_model->setColumnCount(int(m_fields.size()));
    for (const QVariantList& row : std::as_const(m_rows)) {
        QList<QStandardItem*> items;
        for (const QVariant& v : row) {
            // A null shows as empty here but is handed back as " " by CurrentValues.
            auto* item = new QStandardItem(v.isNull() ? QString() : v.toString());
            const int type = v.metaType().id();
            if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        m_model->appendRow(items);
    }
    ApplyColumns();
    // The chooser is rebuilt only when the columns changed, from the titles ApplyColumns has just
    // set.
    if (!sameColumns || ComboBox->count() != m_fields.size()) {
        ComboBox->clear();
        for (int i = 0; i < m_fields.size(); ++i)
            ComboBox->addItem(m_model->headerData(i, Qt::Horizontal).toString());
        ComboBox->setCurrentIndex(m_fields.isEmpty() ? -1 : 0);
    }
    PanelStatus->setText(QString::number(RowCount()));
    // Does nothing when no rows came back, leaving no current row, so Pick then refuses.
    SetCurrentRow(0);
}

int TfrmPopupWnd::CharsToPixels(int chars) const
{
    // Width of the digit 0 times the count plus 8 pixels of padding: 10 characters at 7 pixels
    // give 78.
    return chars * DBGrid->fontMetrics().horizontalAdvance(QLatin1Char('0')) + 8;
}

void TfrmPopupWnd::ApplyColumns()
{
    QHeaderView* header = DBGrid->horizontalHeader();
    const QFontMetrics titleMetrics(header->font());
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString title = i < m_titles.size() ? m_titles[i] : m_fields[i];
        m_model->setHeaderData(i, Qt::Horizontal, title);
        bool visible = true;
        int chars = -1;
        // An empty width list shows every column at its content width; otherwise a non-number
        // gives content width, 0 or less hides, and a column past the list is hidden.
        if (!m_widths.isEmpty()) {
            if (i < m_widths.size()) {
                bool ok = false;
                chars = m_widths[i].trimmed().toInt(&ok);
                if (!ok)
                    chars = -1;
                else if (chars <= 0)
                    visible = false;
            } else {
                visible = false;
            }
        }
        DBGrid->setColumnHidden(i, !visible);
        if (!visible)
            continue;
        // A title is never cut off by a narrower width.
        const int titleWidth = titleMetrics.horizontalAdvance(title) + 16;
        if (chars > 0) {
            DBGrid->setColumnWidth(i, qMax(CharsToPixels(chars), titleWidth));
        } else {
            // Content width kept between the title's width and 40 characters.
            DBGrid->resizeColumnToContents(i);
            DBGrid->setColumnWidth(i, qBound(titleWidth, DBGrid->columnWidth(i), CharsToPixels(40)));
        }
    }
}

void TfrmPopupWnd::FitWidth()
{
    int columns = 0;
    for (int i = 0; i < m_fields.size(); ++i)
        if (!DBGrid->isColumnHidden(i))
            columns += DBGrid->columnWidth(i);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DBGrid);
    // Room for the visible columns plus two scroll bar widths and 15 pixels; the window only
    // grows, never shrinks.
    const int wanted = columns + 2 * scrollBar + 15;
    if (width() < wanted)
        resize(wanted, height());
}

QVariant TfrmPopupWnd::Value(int row, int column) const
{
    // Out of range on either axis gives an invalid QVariant.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows[row][column];
}

bool TfrmPopupWnd::IsColumnVisible(int column) const
{
    return column >= 0 && column < m_fields.size() && !DBGrid->isColumnHidden(column);
}

int TfrmPopupWnd::CurrentRow() const
{
    const QModelIndex index = DBGrid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TfrmPopupWnd::SetCurrentRow(int row)
{
    if (m_rows.isEmpty())
        return;
    row = qBound(0, row, RowCount() - 1);
    // The current cell goes to the first visible column, or the last column when all are hidden,
    // so the cursor never sits on a hidden cell.
    int column = 0;
    while (column < m_fields.size() - 1 && DBGrid->isColumnHidden(column))
        ++column;
    const QModelIndex index = m_model->index(row, column);
    DBGrid->setCurrentIndex(index);
    DBGrid->selectRow(row);
    DBGrid->scrollTo(index);
}

QStringList TfrmPopupWnd::CurrentValues() const
{
    // One text per field, hidden ones included, or an empty list with no current row.
    const int row = CurrentRow();
    if (row < 0 || row >= m_rows.size())
        return {};
    QStringList values;
    for (const QVariant& v : m_rows[row])
        values << (v.isNull() ? QStringLiteral(" ") : v.toString());
    return values;
}

bool TfrmPopupWnd::Search()
{
    const int column = ComboBox->currentIndex();
    if (column < 0 || column >= m_fields.size())
        return false;
    const QString text = Edit->text();
    try {
        // Both branches start from the full statement set by setSQL with the screen's parameters,
        // whichever statement Open ran.
        if (text.isEmpty()) {
            Load(m_sql, m_params);
        } else {
            QVariantHash values = m_params;
            // The text is wrapped in "%", so "AB" matches any value containing AB.
            values.insert(SearchParam(), QStringLiteral("%") + text + QStringLiteral("%"));
            Load(WithSearchCondition(m_sql, m_fields[column], SearchParam()), values);
        }
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.driverText());
        return false;
    }
    return true;
}

void TfrmPopupWnd::Pick()
{
    // Enter or OK on an empty list leaves the window open.
    if (CurrentRow() < 0)
        return;
    done(QDialog::Accepted);
}

void TfrmPopupWnd::Cancel()
{
    done(QDialog::Rejected);
}

int TfrmPopupWnd::ShowModal()
{
    // The result is reset first, so a window closed without Pick answers Rejected.
    setResult(QDialog::Rejected);
    return modalService().run(*this);
}

void TfrmPopupWnd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The search text takes the focus each time the window shows, so typing starts a search.
    Edit->setFocus();
}

// Returns true when the key was consumed; Esc and Ctrl+A act the same wherever the focus is.
bool TfrmPopupWnd::HandleKey(QObject* watched, QKeyEvent* key)
{
    const int k = key->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (k == Qt::Key_Escape) {
        Cancel();
        return true;
    }
    // Ctrl with no other modifier only.
    if (k == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
        Search();
        return true;
    }
    if (watched == DBGrid) {
        if (enter) {
            Pick();
            return true;
        }
    } else if (watched == ComboBox) {
        if (enter) {
            Pick();
            return true;
        }
        if (k == Qt::Key_Right) {
            Edit->setFocus();
            return true;
        }
    } else if (watched == Edit || watched == this) {
        if (enter) {
            Search();
            return true;
        }
        // The dialog's own keys get only Esc, Ctrl+A and Enter; arrows reaching it are left to
        // QDialog.
        if (watched == this) // keys the controls passed on: no arrows here
            return false;
        // Left leaves the text only from its start, so the text stays editable.
        if (k == Qt::Key_Left && Edit->cursorPosition() == 0 && !Edit->hasSelectedText()) {
            ComboBox->setFocus();
            return true;
        }
        if (k == Qt::Key_Down) {
            DBGrid->setFocus();
            return true;
        }
    }
    return false;
}

bool TfrmPopupWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && HandleKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TfrmPopupWnd::keyPressEvent(QKeyEvent* event)
{
    // Keys no control consumed arrive here and go through HandleKey with the dialog as the watched
    // object.
    if (HandleKey(this, event))
        return;
    QDialog::keyPressEvent(event);
}
