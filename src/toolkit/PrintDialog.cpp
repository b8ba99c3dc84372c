#include "toolkit/PrintDialog.h"

#include "toolkit/FileDialog.h"

#include <QComboBox>
#include <QPrinter>

TPrintDialog::TPrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    setObjectName(QStringLiteral("dlgPrint"));
    RemoveFileModels(this);
    m_printers = findChild<QComboBox*>(QStringLiteral("printers"));
    for (const char* name : {"lOutput", "filename", "fileBrowser"})
        if (auto* w = findChild<QWidget*>(QLatin1String(name)))
            m_outputRow << w;
    // After the dialog's own handler, which enables the field for the PDF
    // entry.
    if (m_printers)
        connect(m_printers, &QComboBox::currentIndexChanged, this, &TPrintDialog::keepOutputFieldOff);
    keepOutputFieldOff();
}

bool TPrintDialog::ToFile() const
{
    return printer()->outputFormat() == QPrinter::PdfFormat;
}

void TPrintDialog::setVisible(bool visible)
{
    // Showing lays the dialog out anew, the output row included.
    QPrintDialog::setVisible(visible);
    if (visible)
        keepOutputFieldOff();
}

void TPrintDialog::keepOutputFieldOff()
{
    // Disabled as well as hidden: the dialog tests the file of an enabled
    // field when it is accepted.
    for (QWidget* w : m_outputRow) {
        w->setEnabled(false);
        w->hide();
    }
}
