#pragma once

#include <QDate>
#include <QLineEdit>

// The masked date field (`med`). Day mode stands for the mask "!9999/99/00;0;_",
// month mode for "!9999/99;0;_". The field shows "yyyy-mm-dd" ("yyyy-mm") with
// "_" in the positions not typed yet and accepts digits only.
//
//   auto* medPURC_DATE = new TDateEdit(panel);
//   medPURC_DATE->setObjectName("medPURC_DATE");
//   medPURC_DATE->setText("2026-12-12");   // or "20261212"; "" clears
//   medPURC_DATE->Text();                  // "2026-12-12" ("" when nothing typed)
//   medPURC_DATE->Digits();                // "20261212"
//   if (medPURC_DATE->isComplete() && !medPURC_DATE->isValidDate()) ...
//
//   auto* medYYMM = new TDateEdit(panel);
//   medYYMM->setMonthMode(true);           // "2026-12", Digits() "202612"
//
// QLineEdit::setText accepts the text with or without separators; text()
// (lower case) is Qt's own view of the mask ("--" when empty) and is best
// left alone. The "text" property, which widget mappers use, is Text().
class TDateEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ Text WRITE setText USER true)

public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // Switches between a day (8 digits) and a month (6 digits); keeps the
    // digits that still fit.
    void setMonthMode(bool month);
    bool MonthMode() const { return m_month; }

    // The typed digits with "-" after the year and the month: "2026-12-12"
    // when complete, "2026-1" part-way, "" when nothing is typed.
    QString Text() const;
    // The typed digits without separators ("20261212"), "" when nothing is typed.
    QString Digits() const;
    QString EditText() const { return Digits(); }

    // All eight (six) digits typed.
    bool isComplete() const;
    // Complete and a real date (month mode: a month 01..12).
    bool isValidDate() const;

    // The date shown; month mode gives the first day. Invalid unless isValidDate().
    QDate Date() const;
    void setDate(const QDate& date);

private:
    int digitCount() const { return m_month ? 6 : 8; }
    bool m_month = false;
};
