#include "common/PopupBtn.h"

#include "common/Messages.h"
#include "common/PopupWnd.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QSet>

#include <stdexcept>

TPopupBtn::TPopupBtn(QWidget* parent)
    : QToolButton(parent)
{
    setIcon(LookupGlyph(TLookupGlyph::Magnifier));
    setIconSize(QSize(16, 16));
    setFixedSize(23, 22);
    setAutoRaise(false);
    // A lookup button never takes the focus from the code field it serves.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, &TPopupBtn::OnClicked);
}

void TPopupBtn::setLookup(const reference::Lookup& lookup, QWidget* linkControl, const QStringList& widths)
{
    m_sql = lookup.sql;
    m_linkSql = lookup.linkSql;
    m_columnTitles = lookup.titles;
    m_columnWidths = widths;
    m_linkControl = linkControl;
}

QMetaObject::Connection TPopupBtn::onPicked(std::function<void(const QStringList&)> handler)
{
    return connect(this, &TPopupBtn::picked, this, std::move(handler));
}

QMetaObject::Connection TPopupBtn::fillOnPick(QLineEdit* code, QLineEdit* name)
{
    QPointer<QLineEdit> c(code), n(name);
    return onPicked([c, n](const QStringList& v) {
        if (c && !v.isEmpty())
            c->setText(v[0].trimmed());
        if (n && v.size() > 1)
            n->setText(v[1].trimmed());
    });
}

bool TPopupBtn::LinkSearch()
{
    return Run(true);
}

bool TPopupBtn::Popup()
{
    return Run(false);
}

void TPopupBtn::OnClicked()
{
    // A user's click comes from the event loop, which must not see an
    // exception: whatever the screen's pick handler raises is reported here.
    // A silent abort (derived from std::exception only) stays silent.
    try {
        Run(false);
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.driverText());
    } catch (const std::runtime_error& e) {
        ShowErrorMsg(QString::fromUtf8(e.what()));
    } catch (const std::logic_error& e) {
        ShowErrorMsg(QString::fromUtf8(e.what()));
    } catch (const std::exception&) {
    }
}

bool TPopupBtn::Run(bool linkMode)
{
    QString sql = m_sql;
    QVariantHash values = m_params;
    if (linkMode) {
        QString text;
        if (auto* edit = qobject_cast<QLineEdit*>(m_linkControl.data()))
            text = edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(m_linkControl.data()))
            text = combo->currentText();
        else
            return false; // nothing to validate: no window, no event
        sql = m_linkSql;
        QSet<QString> given;
        for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
            given.insert((it.key().startsWith(QLatin1Char(':')) ? it.key().mid(1) : it.key()).toUpper());
        for (const QString& name : db::Query::parameterNames(sql))
            if (!given.contains(name))
                values.insert(name, text + QStringLiteral("%"));
    }

    m_returnValue.clear();
    m_modalResult = QDialog::Rejected;
    {
        // The window lives for this lookup only and is gone before the
        // screen hears of the result.
        TfrmPopupWnd window(this->window());
        window.setDatabase(m_db);
        window.setSQL(m_sql);
        window.setParams(m_params);
        window.setColumnTitles(m_columnTitles);
        window.setColumnWidths(m_columnWidths);
        try {
            window.Open(sql, values);
        } catch (const db::DbError& e) {
            ShowErrorMsg(e.driverText());
            return false;
        }
        Place(window);

        if (linkMode && window.RowCount() == 1)
            m_modalResult = QDialog::Accepted;
        else
            m_modalResult = window.ShowModal();
        if (m_modalResult == QDialog::Accepted)
            m_returnValue = window.CurrentValues();
        if (m_returnValue.isEmpty())
            m_modalResult = QDialog::Rejected;
    }
    // The screen's window takes the keyboard back from the closed window
    // (not every desktop hands it back by itself), so the field's leave and
    // enter handling and the function keys go on.
    QWidget* own = window();
    if (own->isVisible() && !own->isActiveWindow() && !QApplication::activeModalWidget())
        own->activateWindow();

    const bool accepted = m_modalResult == QDialog::Accepted;
    if (accepted)
        emit picked(m_returnValue);
    emit lookupFinished();
    return accepted;
}

void TPopupBtn::Place(QWidget& window) const
{
    QWidget* host = parentWidget();
    if (m_align != daCenter && host) {
        const QPoint origin = host->mapToGlobal(QPoint(0, 0));
        const int x = m_align == daTopLeft ? origin.x() : origin.x() + host->width() - window.width();
        window.move(x, origin.y());
        return;
    }
    QScreen* s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}
