/*
 * Takes the strip built by AddSearchStrip and keeps its panel, layout and button above the base
 * dialog's working area. The button and F3 both call bbtSearchClick, which runs DoSearch through
 * Run.
 */
#include "framework/dialogs/ZZH010.h"

#include "framework/support/SearchStrip.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmZZH010::TfrmZZH010(const QString& formName, QWidget* parent)
    : TfrmZZH000(formName, parent)
{
    const SearchStrip strip = AddSearchStrip(this);
    panSearch = strip.panel;
    searchLayout = strip.layout;
    bbtSearch = strip.button;

    connect(bbtSearch, &QPushButton::clicked, this, &TfrmZZH010::bbtSearchClick);
    AddHotkey(QStringLiteral("popHotkeySearch"), QStringLiteral("조회"), Qt::Key_F3, [this] { bbtSearchClick(); });
}

void TfrmZZH010::bbtSearchClick() { Run([this] { DoSearch(); }); }

void TfrmZZH010::DoSearch() { BeginButton(bbtSearch); }
