#pragma once

#include <QString>

class QFrame;
class QLabel;
class QVBoxLayout;
class QLineEdit;
class QWidget;

// The plain controls every entry screen lays out, each with its component
// name as objectName.
//   NewLabel(panInput, "lblSTRG_CODE", "* 창고코드");
//   dbeSTRG_CODE = NewEdit(panInput, "dbeSTRG_CODE", 3, 44);   // at most 3 characters, 44 pixels
//   dbeSTRG_CODE_NM = NewDisplay(panInput, "dbeSTRG_CODE_NM");

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text);
// Maximum length and fixed width where above 0.
QLineEdit* NewEdit(QWidget* parent, const QString& name, int maxLength = 0, int width = 0);
// A field that only shows a value (a name beside its code): read-only, out
// of the tab order, on the button face.
QLineEdit* NewDisplay(QWidget* parent, const QString& name, int width = 0);

// The top-down layout of a form, without margins or spacing.
QVBoxLayout* NewRootLayout(QWidget* form);
// A named panel; a fixed height where above 0.
QFrame* NewPanel(QWidget* parent, const QString& name, int height = 0);
