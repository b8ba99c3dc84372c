/*
 * Adds a raised 40-pixel search strip above the base dialog's working area, where a stretch pushes
 * the search button to the right. The button and F3 both call bbtSearchClick, which runs DoSearch
 * through Run.
 */
#include "framework/ZZH010.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmZZH010::TfrmZZH010(const QString& formName, QWidget* parent)
    : TfrmZZH000(formName, parent)
{
    panSearch = new QFrame(this);
    panSearch->setObjectName(QStringLiteral("panSearch"));
    panSearch->setFixedHeight(40);
    panSearch->setFrameShape(QFrame::StyledPanel);
    panSearch->setFrameShadow(QFrame::Raised);
    searchLayout = new QHBoxLayout(panSearch);
    searchLayout->setContentsMargins(8, 4, 8, 4);
    searchLayout->setSpacing(6);
    searchLayout->addStretch(1);
    bbtSearch = new QPushButton(QStringLiteral("조회(F3)"), panSearch);
    bbtSearch->setObjectName(QStringLiteral("bbtSearch"));
    bbtSearch->setFixedSize(80, 25);
    bbtSearch->setAutoDefault(false);
    searchLayout->addWidget(bbtSearch, 0, Qt::AlignRight | Qt::AlignBottom);
    // The static_cast takes the base's layout to be a QVBoxLayout, and index 0 puts the strip
    // above everything it already holds.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, panSearch);

    connect(bbtSearch, &QPushButton::clicked, this, &TfrmZZH010::bbtSearchClick);
    AddHotkey(QStringLiteral("popHotkeySearch"), QStringLiteral("조회"), Qt::Key_F3, [this] { bbtSearchClick(); });
}

void TfrmZZH010::bbtSearchClick() { Run([this] { DoSearch(); }); }

// It sets no result, so on its own it only aborts when the button is unusable and never ends the
// dialog.
void TfrmZZH010::DoSearch() { BeginButton(bbtSearch); }
