/*
 * Builds the search strip and puts it at the top of the owner. The owner must already have a
 * QVBoxLayout, since its layout is cast to one without a check.
 */
#include "framework/support/SearchStrip.h"

#include "framework/support/EntryControls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

SearchStrip AddSearchStrip(QWidget* owner)
{
    SearchStrip s;
    s.panel = new QFrame(owner);
    s.panel->setObjectName(QStringLiteral("panSearch"));
    s.panel->setFixedHeight(40);
    s.panel->setFrameShape(QFrame::StyledPanel);
    s.panel->setFrameShadow(QFrame::Raised);
    s.layout = new QHBoxLayout(s.panel);
    s.layout->setContentsMargins(8, 4, 8, 4);
    s.layout->setSpacing(6);
    // The stretch comes before the button, so fields inserted at the start of the layout stay left
    // and the button stays right.
    s.layout->addStretch(1);
    s.button = new QPushButton(QStringLiteral("조회(F3)"), s.panel);
    s.button->setObjectName(QStringLiteral("bbtSearch"));
    s.button->setFixedSize(80, 25);
    s.button->setAutoDefault(false);
    s.layout->addWidget(s.button, 0, Qt::AlignRight | Qt::AlignBottom);
    // At the right end, after the search fields the screen adds later.
    entrycontrols::markTabLast(s.button);
    // Index 0 places the strip above whatever the owner's layout already holds.
    static_cast<QVBoxLayout*>(owner->layout())->insertWidget(0, s.panel);
    return s;
}
