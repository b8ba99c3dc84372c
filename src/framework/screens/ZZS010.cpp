/*
 * Builds the search-and-print screen on TfrmZZI000. The constructor takes the search panel, its
 * layout and the search button from AddSearchStrip, adds the print and preview buttons to the bar,
 * and routes both button clicks and the F3, F11 and Shift+F11 hotkeys to the three click slots.
 * Each slot wraps its virtual Do method in Run, so a screen's override runs inside it, and the
 * base Do methods only hand their own button to BeginButton.
 */
#include "framework/screens/ZZS010.h"

#include "framework/support/SearchStrip.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmZZS010::TfrmZZS010(const QString& formName, QWidget* parent)
    : TfrmZZI000(formName, parent)
{
    const SearchStrip strip = AddSearchStrip(this);
    panSearch = strip.panel;
    searchLayout = strip.layout;
    bbtSearch = strip.button;

    bbtPrint = AddBarButton(QStringLiteral("bbtPrint"), QStringLiteral("출력(F11)"));
    bbtPreview = AddBarButton(QStringLiteral("bbtPreview"), QStringLiteral("미리보기"));

    connect(bbtSearch, &QPushButton::clicked, this, &TfrmZZS010::bbtSearchClick);
    connect(bbtPrint, &QPushButton::clicked, this, &TfrmZZS010::bbtPrintClick);
    connect(bbtPreview, &QPushButton::clicked, this, &TfrmZZS010::bbtPreviewClick);
    // The hotkeys call the same slots as the buttons, so a key press goes through Run exactly as a
    // click does.
    AddHotkey(QStringLiteral("popHotkeySearch"), QStringLiteral("조회"), Qt::Key_F3, [this] { bbtSearchClick(); });
    AddHotkey(QStringLiteral("popHotkeyPrint"), QStringLiteral("출력"), Qt::Key_F11, [this] { bbtPrintClick(); });
    AddHotkey(QStringLiteral("popHotkeyPreview"), QStringLiteral("미리보기"), QKeySequence(Qt::SHIFT | Qt::Key_F11),
              [this] { bbtPreviewClick(); });
}

void TfrmZZS010::bbtSearchClick() { Run([this] { DoSearch(); }); }
void TfrmZZS010::bbtPrintClick() { Run([this] { DoPrint(); }); }
void TfrmZZS010::bbtPreviewClick() { Run([this] { DoPreview(); }); }

void TfrmZZS010::DoSearch() { BeginButton(bbtSearch); }
void TfrmZZS010::DoPrint() { BeginButton(bbtPrint); }
void TfrmZZS010::DoPreview() { BeginButton(bbtPreview); }
