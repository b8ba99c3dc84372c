#pragma once

#include <QPrintDialog>

class QComboBox;

// The print dialog of the client: Qt's, without its output-file field.
// That field completes paths through a file model of its own and, when the
// dialog is accepted, opens the typed file to see whether it can be
// written; either drops SQLite's locks on a database file it reaches (see
// toolkit/FileDialog.h). "Print to File (PDF)" stays among the printers:
// chosen, it accepts the dialog like a printer does, ToFile() answers true,
// and the caller asks for the file through the client's own PDF save.
//
//   TPrintDialog dialog(&printer, this);
//   if (dialog.exec() == QDialog::Accepted && dialog.ToFile())
//       ... save the PDF ...
class TPrintDialog : public QPrintDialog {
    Q_OBJECT

public:
    explicit TPrintDialog(QPrinter* printer, QWidget* parent = nullptr);

    // The printers, "Print to File (PDF)" last (objectName "printers").
    QComboBox* Printers() const { return m_printers; }
    // Whether the PDF entry is chosen.
    bool ToFile() const;

    void setVisible(bool visible) override;

private:
    void keepOutputFieldOff();

    QComboBox* m_printers = nullptr;
    QList<QWidget*> m_outputRow; // caption, field, browse button
};
