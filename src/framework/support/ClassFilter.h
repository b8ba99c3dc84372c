#pragma once

// The three-level item class filter of the search strips: "유형 [대]",
// "[중]" and "[소]" (ComboBox1 .. ComboBox3), each starting with "전체".
// The major box lists the level-1 classes; choosing a major fills the
// middle box with its classes, choosing a middle the minor box. Entries
// read "code : name" and carry the code as their item data. The chosen
// class is the deepest level not on "전체".
//
//   m_classes = new TClassFilter(panSearch);
//   at = m_classes->insertInto(searchLayout, at);
//   ...
//   sql += itemclass::PrefixCondition("A.DIVIDE_CODE", m_classes->chosenClass(), params);

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantHash>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QWidget;
namespace db {
class Database;
}

namespace itemclass {

// (code, name) of the classes of one level, by code.
using ClassList = QList<QPair<QString, QString>>;
ClassList majors(db::Database& db);
// The classes whose parent is `parent`; none for an empty parent.
ClassList childrenOf(db::Database& db, const QString& parent);

// " AND <column> LIKE :DIVIDE_CODE || '%'" with the class bound, matching
// the items of the class and its descendants; "" (nothing bound) for an
// empty class. `column` is a fixed column name of the statement.
QString PrefixCondition(const QString& column, const QString& divideCode, QVariantHash& params,
                        const QString& param = QStringLiteral("DIVIDE_CODE"));

} // namespace itemclass

class TClassFilter : public QObject {
    Q_OBJECT

public:
    // The boxes and their labels are made under `parent` (the search
    // panel) and the major box is filled from dbsDB.
    explicit TClassFilter(QWidget* parent, const QString& majorCaption = QStringLiteral("유형 [대]"));

    // Places caption and box of each level into `layout` from position
    // `at`, `gap` pixels between the levels. Answers the position after.
    int insertInto(QHBoxLayout* layout, int at, int gap = 6);

    // The deepest chosen class code; "" when the major box is on "전체".
    QString chosenClass() const;
    // The three entries as a condition line shows them:
    // "[A : 식자재] [전체] [전체]".
    QString chosenText() const;
    // Back to "전체" on every level.
    void reset();

    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QLabel* lblComboBox1;
    QLabel* lblComboBox2;
    QLabel* lblComboBox3;

signals:
    // The chosen class may have changed (any box moved).
    void changed();

private:
    void majorChosen();
    void middleChosen();
};
