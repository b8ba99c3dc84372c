#pragma once

// The item picker of the line screens: a page "품목조회" searching items by
// code, name, index and the three-level class filter, a grid `rgdItem` of
// the items found with tick boxes (0 "선택", 1 "품목코드" hidden, 2 "품 목 명",
// 3 "규  격", 4 "재고관리" with "N" in red, 5 "단위"; the row count under the
// tick column), and "전체선택" / "선택취소". Screens may add pages of their
// own that fill the same grid.

#include "framework/support/LineItems.h"

#include <QList>
#include <QObject>
#include <QVariantHash>

#include <functional>

class QTabWidget;
class QWidget;
class TClassFilter;
class TRealGrid;
struct TLineColumn;
namespace db {
class Database;
}

class TItemPicker : public QObject {
    Q_OBJECT

public:
    // Made under `parent` (the screen's panMaster), filling it.
    // `run` runs an action the way the screen runs user actions.
    // `extra`: number columns shown before "단위", filled by field.
    TItemPicker(QWidget* parent, db::Database& db, std::function<void(const std::function<void()>&)> run,
                const QList<TLineColumn>& extra = {});

    TRealGrid* grid() const { return m_grid; }
    QTabWidget* pages() const { return m_pages; }
    // Fills the grid (ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, SOOBUL_UNIT_NM,
    // SOOBUL_YN and the extra columns per row), unticked, and focuses it.
    void fill(const QList<QVariantHash>& rows);
    // The class chosen in the class filter ("" for all).
    QString chosenClass() const;
    // The class filter's major entry as shown ("전체" or "A : 식자재").
    QString majorText() const;

    // What "품목조회" lists; by default lineitems::pickerItems.
    std::function<QList<QVariantHash>(const lineitems::PickerFilter&)> searchItems;

private:
    QWidget* searchPage(QWidget* parent);
    void search();
    void tickAll(bool ticked);

    db::Database& m_db;
    std::function<void(const std::function<void()>&)> m_run;
    TRealGrid* m_grid = nullptr;
    QTabWidget* m_pages = nullptr;
    TClassFilter* m_classes = nullptr;
    QStringList m_extra; // the extra columns' fields
};
