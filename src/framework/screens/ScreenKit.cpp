// The conventions of the entry screens, each made one call.

#include "framework/screens/ZOI010.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "framework/support/Errors.h"
#include "toolkit/ClientDataSet.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

QString textOf(QWidget* w)
{
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(w))
        return cb->currentText();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        return pe->toPlainText();
    return w ? w->property("text").toString() : QString();
}

} // namespace

void TfrmZOI010::InitialSearch(QLineEdit* field)
{
    field->setText(QStringLiteral("!@#$%"));
    RunAction([this] { glSelect(); });
    field->clear();
    glEnabledCheck();
}

void TfrmZOI010::Require(QWidget* field, const QString& message)
{
    QString text = textOf(field);
    // A date field's blanks ("____-__-__") count as empty.
    text.remove(QLatin1Char('_')).remove(QLatin1Char('-'));
    RequireThat(!text.trimmed().isEmpty(), field, message);
}

void TfrmZOI010::RequireThat(bool ok, QWidget* field, const QString& message)
{
    if (!ok)
        Refuse(message, field);
}

void TfrmZOI010::Refuse(const QString& message, QWidget* field)
{
    ShowInfoMsg(message);
    if (field && field->isEnabled()) {
        // The box has just closed: the screen's window takes the keyboard
        // back before the field does. (Should the window system give it
        // back only later, the focus events then leave the field that had
        // the focus and enter this one all the same.)
        if (!window()->isActiveWindow())
            window()->activateWindow();
        field->setFocus(Qt::OtherFocusReason);
    }
    Abort();
}

void TfrmZOI010::BindCodeField(QLineEdit* code, TPopupBtn* button, QLineEdit* name)
{
    code->setProperty("lookupButton", QVariant::fromValue(QPointer<QObject>(button)));
    code->setProperty("lookupName", QVariant::fromValue(QPointer<QObject>(name)));
}

void TfrmZOI010::BindNameField(QLineEdit* name, TPopupBtn* button, QLineEdit* code)
{
    name->setProperty("lookupButton", QVariant::fromValue(QPointer<QObject>(button)));
    name->setProperty("lookupCode", QVariant::fromValue(QPointer<QObject>(code)));
}

void TfrmZOI010::LeaveCodeField(QLineEdit* edit)
{
    const CodeField field = codeFieldOf(edit);
    if (!field.button || !Editing() || edit->isReadOnly())
        return;
    if (field.code) {
        // A name field: a code already picked with the button is kept.
        if (edit->text().trimmed().isEmpty()) {
            edit->clear();
            field.code->clear();
        } else if (field.code->text().isEmpty() && field.button->isEnabled() && field.button->LinkSearch()) {
            edit->setModified(false);
        }
        return;
    }
    if (!field.button->isEnabled())
        return;
    if (edit->text().trimmed().isEmpty()) {
        edit->clear();
        if (field.name)
            field.name->clear();
    } else if (field.button->LinkSearch()) {
        // Whatever the screen wrote back, the field now holds what was found.
        edit->setModified(false);
    }
}

bool TfrmZOI010::TypedUnchecked(QLineEdit* edit) const
{
    const CodeField field = codeFieldOf(edit);
    // QLineEdit's modified flag: set by typing, cleared by setText (a pick,
    // a record loaded) and by a lookup that found the code.
    return field.button && field.button->isEnabled() && Editing() && !edit->isReadOnly() && edit->isModified()
        && !edit->text().trimmed().isEmpty() && !(field.code && !field.code->text().isEmpty());
}

void TfrmZOI010::CheckTypedCodes()
{
    for (QWidget* w : entrycontrols::tabStops(this)) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!edit || !TypedUnchecked(edit))
            continue;
        LeaveCodeField(edit);
        if (TypedUnchecked(edit)) {
            // The lookup was cancelled: the typed text is no known code.
            edit->setFocus(Qt::OtherFocusReason);
            Abort();
        }
    }
}

TfrmZOI010::CodeField TfrmZOI010::codeFieldOf(QWidget* w)
{
    CodeField f;
    if (!w)
        return f;
    f.button = qobject_cast<TPopupBtn*>(w->property("lookupButton").value<QPointer<QObject>>().data());
    f.name = qobject_cast<QLineEdit*>(w->property("lookupName").value<QPointer<QObject>>().data());
    f.code = qobject_cast<QLineEdit*>(w->property("lookupCode").value<QPointer<QObject>>().data());
    return f;
}

bool TfrmZOI010::AskDelete()
{
    return AskYesNo(QStringLiteral("선택된 자료를 삭제하시겠습니까?"));
}

void TfrmZOI010::ConfirmDelete()
{
    if (!AskDelete())
        Abort();
}

void TfrmZOI010::DeleteRows(const QString& sql, const QVariantHash& params, TClientDataSet* list)
{
    try {
        db::TransactionGuard tx(db::dbsDB());
        db::Query(db::dbsDB(), sql).bindAll(params).exec();
        tx.commit();
    } catch (const db::DbError&) {
        // The guard has rolled back by now.
        ShowErrorMsg(FailureText(std::current_exception()));
        Abort();
    }
    if (list) {
        list->Delete();
        SetRecordCount(list->RecordCount());
    }
}

void TfrmZOI010::BindList(QAbstractItemView* list)
{
    m_list = list;
    connect(list, &QAbstractItemView::doubleClicked, this, [this] { bbtEditClick(); });
    if (list->selectionModel())
        connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { UpdateNavigation(); });
    connect(sbtFirst, &QToolButton::clicked, this, [this] { navigate(0); });
    connect(sbtPrior, &QToolButton::clicked, this, [this] { navigate(1); });
    connect(sbtNext, &QToolButton::clicked, this, [this] { navigate(2); });
    connect(sbtLast, &QToolButton::clicked, this, [this] { navigate(3); });
}

void TfrmZOI010::navigate(int where)
{
    if (!m_list || !m_list->model())
        return;
    const int rows = m_list->model()->rowCount();
    if (rows == 0)
        return;
    const int current = qMax(0, m_list->currentIndex().row());
    const int target = where == 0 ? 0 : where == 1 ? qMax(0, current - 1) : where == 2 ? qMin(rows - 1, current + 1) : rows - 1;
    const int column = qMax(0, m_list->currentIndex().column());
    m_list->setCurrentIndex(m_list->model()->index(target, column));
    UpdateNavigation();
}

void TfrmZOI010::UpdateNavigation()
{
    glEnabledCheck();
}

QPushButton* TfrmZOI010::AddRecordBarButton(const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, panRecordCount);
    button->setObjectName(name);
    button->setFixedSize(80, 25);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    static_cast<QHBoxLayout*>(panRecordCount->layout())->insertWidget(m_recordBarButtons++, button);
    return button;
}
