#include "master/OXI050.h"

#include "common/StockChecks.h"
#include "framework/support/Errors.h"
#include "framework/support/ScreenFields.h"
#include "master/sql/ProperStock.h"
#include "toolkit/DateEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace decl;

namespace {

TLineDecl declaration()
{
    TLineDecl d;
    d.caption = QStringLiteral("창고별 적정재고 등록");
    d.search = {
        linedecl::warehouse(QStringLiteral("창    고")),
    };
    d.keyField = QStringLiteral("edtSTRG_CODE_S");
    d.stripCaption = QStringLiteral("[ 적정재고 ]");
    d.strip = linedecl::item();
    d.strip += QList<decl::Field>{
        Number(QStringLiteral("edtQTY"), QStringLiteral("적정재고"), QStringLiteral("LIMI_STOCK"), 70),
        Display(QStringLiteral("edtStoc_Qty"), QStringLiteral("현 재 고"), QStringLiteral("STOC_QTY"), 70),
        Code(QStringLiteral("edtSTRG_CODE"), QString(), QStringLiteral("STRG_CODE"), 44)
            .length(3)
            .lookup(reference::warehouse, QStringLiteral("pbtnSTRG_CODE"))
            .name(QStringLiteral("edtSTRG_CODE_NM"), QStringLiteral("STRG_CODE_NM"))
            .keep(),
    };
    d.columns = linedecl::itemColumns(200, 140);
    d.columns += QList<TLineColumn>{
        TLineColumn(QStringLiteral("적정재고"), QStringLiteral("LIMI_STOCK"), 80).number(QStringLiteral("#,##0")).entry(),
        TLineColumn(QStringLiteral("현재고"), QStringLiteral("STOC_QTY"), 80).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 50),
    };
    d.takeOverButton = QStringLiteral("BitBtn2");
    d.read = properstock::lines;
    d.exists = properstock::exists;
    d.replace = properstock::replace;
    d.erase = properstock::erase;
    return d;
}

} // namespace

TfrmOXI050::TfrmOXI050(QWidget* parent)
    : TLineScreen(QStringLiteral("frmOXI050"), declaration(), parent)
{
    addStockPage();
    Start();
}

void TfrmOXI050::addStockPage()
{
    auto* page = new QWidget(PickerPages());
    page->setObjectName(QStringLiteral("tabStock"));
    auto* form = new QGridLayout(page);
    form->addWidget(new QLabel(QStringLiteral("기준년월"), page), 0, 0);
    auto* month = new TDateEdit(page);
    month->setObjectName(QStringLiteral("medYYMM"));
    month->setMonthMode(true);
    month->setFixedWidth(70);
    month->setText(GetSystemDate().left(7));
    form->addWidget(month, 0, 1);
    auto* search = new QPushButton(QStringLiteral("재고품목조회"), page);
    search->setObjectName(QStringLiteral("bbtStock"));
    form->addWidget(search, 1, 1, Qt::AlignRight);
    form->setRowStretch(2, 1);
    PickerPages()->addTab(page, QStringLiteral("재고품목조회"));
    connect(search, &QPushButton::clicked, this, [this, month] {
        RunAction([this, month] {
            FillPicker(properstock::stockItems(Db(), month->Digits(), SearchKey().value(QStringLiteral("STRG_CODE")).toString()));
        });
    });
    connect(month, &QLineEdit::editingFinished, this, [this, month] {
        if (month->Digits().size() < 6)
            month->clear();
        else if (!month->isValidDate())
            RunAction([this, month] {
                month->clear();
                Refuse(QStringLiteral("년월을 정확히 입력하여 주십시오."), month);
            });
    });
}

void TfrmOXI050::OnItemPicked()
{
    SetStrip(QStringLiteral("STOC_QTY"),
             GetStockQty(Db(), Strip(QStringLiteral("STRG_CODE")).toString(), Strip(QStringLiteral("ITEM_CODE")).toString(),
                         GetSystemDate()));
}

void TfrmOXI050::OnItemCleared()
{
    SetStrip(QStringLiteral("STOC_QTY"), 0);
}
