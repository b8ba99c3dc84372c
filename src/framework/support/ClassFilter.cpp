/*
 * Reads the item class tree from OX030MS and drives the three cascading class combo boxes. The
 * itemclass functions run a statement and turn each result row into a (code, name) pair.
 * TClassFilter fills every box through fill(), which always puts "전체" with empty item data first
 * and blocks signals while refilling. A user's choice in the major or middle box empties the
 * levels below, refills the next one and emits changed; the minor box forwards its index change
 * straight to changed.
 */
#include "framework/support/ClassFilter.h"

#include "database/Database.h"
#include "database/Query.h"
#include "framework/support/Errors.h"
#include "framework/support/ScreenFields.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace itemclass {

namespace {

// Reads the fields DIVIDE_CODE and DIVIDE_NAME of each result row, keeping the statement's order.
ClassList read(db::Database& db, const QString& sql, const QVariantHash& params)
{
    ClassList out;
    db::Query q(db, sql);
    q.bindAll(params).exec();
    while (q.next())
        out.append({q.text(QStringLiteral("DIVIDE_CODE")), q.text(QStringLiteral("DIVIDE_NAME"))});
    return out;
}

} // namespace

ClassList majors(db::Database& db)
{
    return read(db, QStringLiteral("SELECT DIVIDE_CODE, DIVIDE_NAME FROM OX030MS WHERE DIVIDE_LEVEL = 1 ORDER BY DIVIDE_CODE"),
                {});
}

ClassList childrenOf(db::Database& db, const QString& parent)
{
    // An empty parent is the item data of "전체", so no statement runs and the box below keeps only
    // "전체".
    if (parent.isEmpty())
        return {};
    return read(db,
                QStringLiteral("SELECT DIVIDE_CODE, DIVIDE_NAME FROM OX030MS WHERE PARENT_CODE = :PARENT_CODE "
                               "ORDER BY DIVIDE_CODE"),
                {{QStringLiteral("PARENT_CODE"), parent}});
}

QString PrefixCondition(const QString& column, const QString& divideCode, QVariantHash& params, const QString& param)
{
    if (divideCode.isEmpty())
        return {};
    // The class is bound as a parameter and LIKE :param || '%' matches every code starting with
    // it; for example code A1 matches A1, A101 and A102. The column name goes into the text as
    // given.
    params.insert(param, divideCode);
    return QStringLiteral(" AND %1 LIKE :%2 || '%'").arg(column, param);
}

} // namespace itemclass

namespace {

const QString kAll = QStringLiteral("전체");

void fill(QComboBox* box, const itemclass::ClassList& classes)
{
    // Blocking signals keeps clear(), the additions and setCurrentIndex(0) from emitting
    // currentIndexChanged, so filling a box never runs majorChosen or middleChosen.
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(kAll, QString());
    for (const auto& [code, name] : classes)
        box->addItem(code + QStringLiteral(" : ") + name, code);
    box->setCurrentIndex(0);
}

QComboBox* newBox(QWidget* parent, const QString& name, int minWidth)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumWidth(minWidth);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    box->setMaxVisibleItems(20);
    return box;
}

} // namespace

TClassFilter::TClassFilter(QWidget* parent, const QString& majorCaption)
    : QObject(parent)
{
    setObjectName(QStringLiteral("ClassFilter"));
    ComboBox1 = newBox(parent, QStringLiteral("ComboBox1"), 110);
    ComboBox2 = newBox(parent, QStringLiteral("ComboBox2"), 140);
    ComboBox3 = newBox(parent, QStringLiteral("ComboBox3"), 140);
    lblComboBox1 = NewLabel(parent, QStringLiteral("lblComboBox1"), majorCaption);
    lblComboBox2 = NewLabel(parent, QStringLiteral("lblComboBox2"), QStringLiteral("[중]"));
    lblComboBox3 = NewLabel(parent, QStringLiteral("lblComboBox3"), QStringLiteral("[소]"));
    fill(ComboBox1, itemclass::majors(db::dbsDB()));
    fill(ComboBox2, {});
    fill(ComboBox3, {});
    // The major and middle handlers read from the database and run through RunAction; the minor
    // box needs no read, so its change emits changed directly.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { RunAction([this] { majorChosen(); }); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { RunAction([this] { middleChosen(); }); });
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, &TClassFilter::changed);
}

int TClassFilter::insertInto(QHBoxLayout* layout, int at, int gap)
{
    const QList<QPair<QLabel*, QComboBox*>> levels = {
        {lblComboBox1, ComboBox1}, {lblComboBox2, ComboBox2}, {lblComboBox3, ComboBox3}};
    for (int i = 0; i < levels.size(); ++i) {
        // With at = 2 and gap 6: label and box 1 go to 2 and 3, a spacing to 4, label and box 2 to
        // 5 and 6, a spacing to 7, label and box 3 to 8 and 9, and 10 is returned.
        if (i > 0)
            layout->insertSpacing(at++, gap);
        layout->insertWidget(at++, levels.at(i).first);
        layout->insertWidget(at++, levels.at(i).second);
    }
    return at;
}

void TClassFilter::majorChosen()
{
    // A failed read leaves the lower levels on "전체" alone, never on the
    // classes of the major chosen before.
    fill(ComboBox2, {});
    fill(ComboBox3, {});
    fill(ComboBox2, itemclass::childrenOf(db::dbsDB(), ComboBox1->currentData().toString()));
    emit changed();
}

void TClassFilter::middleChosen()
{
    fill(ComboBox3, {});
    fill(ComboBox3, itemclass::childrenOf(db::dbsDB(), ComboBox2->currentData().toString()));
    emit changed();
}

QString TClassFilter::chosenClass() const
{
    // Searched from the minor box upwards; with major A and middle on "전체", the middle and minor
    // boxes carry empty data, so "A" is returned.
    for (const QComboBox* box : {ComboBox3, ComboBox2, ComboBox1}) {
        const QString code = box->currentData().toString();
        if (!code.isEmpty())
            return code;
    }
    return {};
}

QString TClassFilter::chosenText() const
{
    return QStringLiteral("[%1] [%2] [%3]").arg(ComboBox1->currentText(), ComboBox2->currentText(),
                                                ComboBox3->currentText());
}

// Only the major box is set; when it was not already on "전체", its index change runs majorChosen,
// which empties the lower boxes and emits changed.
void TClassFilter::reset()
{
    // "전체" above leaves only "전체" below.
    ComboBox1->setCurrentIndex(0);
}
