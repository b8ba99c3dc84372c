#pragma once

class QFrame;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The search strip at the top of search, entry and dialog screens: a
// raised panel whose layout takes the search fields, then a stretch and
// the "조회(F3)" button at the right end. Placed first in the owner's
// vertical layout.
struct SearchStrip {
    QFrame* panel;
    QHBoxLayout* layout; // search fields go before the stretch
    QPushButton* button;
};

SearchStrip AddSearchStrip(QWidget* owner);
