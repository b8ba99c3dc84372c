/*
 * Builds the common entry screen on top of TfrmZZI010 and drives its three-state editing model.
 * The constructor adds the master, display, record-count and input panels, the navigation and
 * command buttons with their function keys, and a key filter that sends the focus and key events
 * of the child controls to the virtual gl* handlers. Each button, key or Do* override sets
 * EditState and the status text around one of the screen's gl* operations, then calls
 * glEnabledCheck, which derives the enabled state of every button and panel from EditState,
 * RecordCount and the bound list's current row. Refusals end an action through Abort, which does
 * not return, so the steps after the failing call never run.
 */
#include "framework/screens/ZOI010.h"

#include "framework/support/EntryControls.h"
#include "framework/support/Errors.h"
#include "framework/support/LookupFields.h"
#include "common/Messages.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DateEdit.h"

#include "common/Fonts.h"
#include "common/Session.h"
#include "database/Database.h"
#include "toolkit/NumEdit.h"
#include "common/PopupBtn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfrmZOI010::TfrmZOI010(const QString& formName, QWidget* parent)
    : TfrmZZI010(formName, parent)
{
    // Only the width is fixed at 1009; the height the base chose is kept.
    resize(1009, height());
    setFocusPolicy(Qt::ClickFocus);
    setFont(FormFont(QStringLiteral("굴림체")));
    // The entry screens do not show the role.
    stbMessage->panel(3)->clear();
    stbMessage->layoutPanels();

    // Assumes the base screen's layout is a QVBoxLayout; panMaster goes directly below panSearch.
    auto* root = static_cast<QVBoxLayout*>(layout());
    panMaster = new QFrame(this);
    panMaster->setObjectName(QStringLiteral("panMaster"));
    panMaster->setFixedHeight(45);
    panMaster->setFrameShape(QFrame::StyledPanel);
    panMaster->setFrameShadow(QFrame::Sunken);
    root->insertWidget(root->indexOf(panSearch) + 1, panMaster);

    // panMain splits into the display side, which takes all spare width (stretch 1), and the input
    // side, which is fixed at 364 pixels.
    auto* mainBox = new QHBoxLayout(panMain);
    mainBox->setContentsMargins(0, 0, 0, 0);
    mainBox->setSpacing(2);
    panDisplay = new QFrame(panMain);
    panDisplay->setObjectName(QStringLiteral("panDisplay"));
    auto* displayBox = new QVBoxLayout(panDisplay);
    displayBox->setContentsMargins(0, 0, 0, 0);
    displayBox->setSpacing(0);
    panRecordCount = new QFrame(panDisplay);
    panRecordCount->setObjectName(QStringLiteral("panRecordCount"));
    panRecordCount->setFixedHeight(34);
    auto* countBox = new QHBoxLayout(panRecordCount);
    countBox->setContentsMargins(4, 4, 4, 4);
    // The stretch sits at index 0, before the count label, so the label stays at the right edge
    // and AddRecordBarButton can insert its buttons ahead of the stretch.
    countBox->addStretch(1);
    panRecordCnt = new QLabel(panRecordCount);
    panRecordCnt->setObjectName(QStringLiteral("panRecordCnt"));
    panRecordCnt->setFixedSize(157, 25);
    panRecordCnt->setFrameShape(QFrame::Panel);
    panRecordCnt->setFrameShadow(QFrame::Sunken);
    panRecordCnt->setAlignment(Qt::AlignCenter);
    countBox->addWidget(panRecordCnt);
    displayBox->addWidget(panRecordCount);
    mainBox->addWidget(panDisplay, 1);
    panInput = new QFrame(panMain);
    panInput->setObjectName(QStringLiteral("panInput"));
    panInput->setFixedWidth(364);
    panInput->setFrameShape(QFrame::StyledPanel);
    mainBox->addWidget(panInput);

    // Navigation at the left edge, then the command buttons before Save.
    const auto nav = AddNavigationButtons();
    // The order of nav matches the codes navigate takes: 0 first, 1 prior, 2 next, 3 last.
    sbtFirst = nav[0];
    sbtPrior = nav[1];
    sbtNext = nav[2];
    sbtLast = nav[3];
    bbtExcel = AddBarButtonBeforeSave(QStringLiteral("bbtExcel"), QStringLiteral("엑셀"));
    bbtPrint = AddBarButtonBeforeSave(QStringLiteral("bbtPrint"), QStringLiteral("출력(F11)"));
    bbtPreview = AddBarButtonBeforeSave(QStringLiteral("bbtPreview"), QStringLiteral("미리보기"));
    bbtAdd = AddBarButtonBeforeSave(QStringLiteral("bbtAdd"), QStringLiteral("신규(F4)"));
    bbtEdit = AddBarButtonBeforeSave(QStringLiteral("bbtEdit"), QStringLiteral("수정(F5)"));
    bbtDelete = AddBarButtonBeforeSave(QStringLiteral("bbtDelete"), QStringLiteral("삭제(F9)"));
    // These three stay hidden unless a screen shows them; glEnabledCheck still enables print and
    // preview from RecordCount.
    bbtExcel->hide();
    bbtPrint->hide();
    bbtPreview->hide();

    connect(bbtAdd, &QPushButton::clicked, this, &TfrmZOI010::bbtAddClick);
    connect(bbtEdit, &QPushButton::clicked, this, &TfrmZOI010::bbtEditClick);
    connect(bbtDelete, &QPushButton::clicked, this, &TfrmZOI010::bbtDeleteClick);
    // The hotkeys call the same slots as the buttons, so both routes share the same Run wrapping
    // and state changes.
    AddHotkey(QStringLiteral("N1"), QStringLiteral("신규"), Qt::Key_F4, [this] { bbtAddClick(); });
    AddHotkey(QStringLiteral("N2"), QStringLiteral("수정"), Qt::Key_F5, [this] { bbtEditClick(); });
    AddHotkey(QStringLiteral("N3"), QStringLiteral("삭제"), Qt::Key_F9, [this] { bbtDeleteClick(); });

    // Every control, including those the screen creates later, takes part
    // in the focus colours and keys.
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(true);
    // Entering and leaving a control go to glOnEnterEvent or glOnExitEvent inside RunAction. The
    // key callback reports whether the key was used, and the filter receives that result.
    m_keys = new entrycontrols::KeyFilter(
        this, entrycontrols::Kinds::All,
        {[this](QWidget* w, bool entering) { RunAction([&] { entering ? glOnEnterEvent(w) : glOnExitEvent(w); }); },
         [this](QWidget* w, QKeyEvent* key, bool grid) {
             bool used = false;
             // glOnKeyPress is asked only when glOnKeyDown did not use the key, and never for a
             // grid.
             RunAction([&] { used = glOnKeyDown(w, key) || (!grid && glOnKeyPress(w, key)); });
             return used;
         }});

    // Starting in browse with zero records means glEnabledCheck leaves Edit, Delete, Save, Cancel,
    // the navigation buttons and the input panel disabled.
    EditState = esBrowse;
    RecordCount = 0;
    glEnabledCheck();
}

void TfrmZOI010::glOnEnterEvent(QWidget* sender)
{
    entrycontrols::paintFocus(this, sender, true);
    lookupfields::enter(sender, Editing());
}

void TfrmZOI010::glOnExitEvent(QWidget* sender)
{
    entrycontrols::paintFocus(this, sender, false);
    lookupfields::leave(sender, Editing());
}

bool TfrmZOI010::glOnKeyDown(QWidget* sender, QKeyEvent* event)
{
    // F1 is used only when openLookup reports a bound lookup; for any other field it falls through
    // to the checks below.
    if (event->key() == Qt::Key_F1 && lookupfields::openLookup(sender))
        return true;
    if (entrycontrols::isGrid(sender)) {
        // The bound list: Enter edits, Delete deletes; arrows stay the grid's.
        if (sender != m_list.data())
            return false;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            bbtEditClick();
            return true;
        }
        if (event->key() == Qt::Key_Delete) {
            bbtDeleteClick();
            return true;
        }
        return false;
    }
    // Every other control leaves the choice of focus-moving keys to entrycontrols.
    return entrycontrols::moveFocusKey(this, sender, event);
}

bool TfrmZOI010::glOnKeyPress(QWidget*, QKeyEvent* event)
{
    // Enter never beeps nor breaks a line in the hooked controls.
    return entrycontrols::swallowsEnter(event);
}

void TfrmZOI010::FocusNext(QWidget* from, bool forward)
{
    entrycontrols::focusNext(this, from, forward);
}

void TfrmZOI010::glEnabledCheck()
{
    const bool editing = Editing();
    const bool any = RecordCount != 0;
    // Browse and edit exclude each other: Add, Edit, Delete, Search and the display side work only
    // while browsing; Save, Cancel and the input side work only while editing.
    bbtAdd->setEnabled(!editing);
    bbtEdit->setEnabled(!editing && any);
    bbtDelete->setEnabled(!editing && any);
    bbtSave->setEnabled(editing);
    bbtCancel->setEnabled(editing);
    bbtSearch->setEnabled(!editing);
    panInput->setEnabled(editing);
    panDisplay->setEnabled(!editing);
    // With a bound list, the ends of the list switch off their own pair.
    bool atStart = false;
    bool atEnd = false;
    if (m_list && m_list->model()) {
        const int row = m_list->currentIndex().row();
        // A row of -1 (no current row) counts as the start. With 5 rows, row 0 disables First and
        // Prior, and row 4 (>= 5 - 1) disables Next and Last.
        atStart = row <= 0;
        atEnd = row >= m_list->model()->rowCount() - 1;
    }
    sbtFirst->setEnabled(!editing && any && !atStart);
    sbtPrior->setEnabled(!editing && any && !atStart);
    sbtNext->setEnabled(!editing && any && !atEnd);
    sbtLast->setEnabled(!editing && any && !atEnd);
    // Print and preview depend on records only, not on the editing state.
    bbtPrint->setEnabled(any);
    bbtPreview->setEnabled(any);
    // This runs last, after the panels have changed, so focus is moved off a control that has just
    // been disabled.
    keepFocusInside();
}

void TfrmZOI010::keepFocusInside()
{
    // Disabling the focused panel must not leave the screen without the
    // keyboard: its function keys work only while the focus is inside.
    if (!isVisible())
        return;
    QWidget* f = QApplication::focusWidget();
    // The focus is already on an enabled control of this screen, so nothing is moved.
    if (f && (f == this || isAncestorOf(f)) && f->isEnabled())
        return;
    if (f && !isAncestorOf(f) && f != this && f->window() != window())
        return; // another window has the keyboard
    // The bound list is preferred when it can take the focus; otherwise the screen itself takes
    // it.
    if (m_list && m_list->isEnabled() && m_list->isVisible())
        m_list->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

QString TfrmZOI010::GetSystemDate()
{
    return Db().serverToday();
}

db::Database& TfrmZOI010::Db() const
{
    return db::dbsDB();
}

void TfrmZOI010::ClearPanel(QWidget* panel)
{
    // Anything that is not a frame is ignored, and only direct children are reset, not controls
    // inside nested panels.
    if (!qobject_cast<QFrame*>(panel))
        return;
    for (QObject* o : panel->children()) {
        // A numeric edit is set to 0 rather than cleared.
        if (auto* num = qobject_cast<TwNumEdit*>(o))
            num->setValue(0);
        else if (auto* le = qobject_cast<QLineEdit*>(o))
            le->clear();
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(o))
            pe->clear();
        else if (auto* te = qobject_cast<QTextEdit*>(o))
            te->clear();
        else if (auto* cb = qobject_cast<QComboBox*>(o))
            cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
    }
}

void TfrmZOI010::SetRecordCount(int count)
{
    RecordCount = count;
    // The field and the label are updated together so they cannot disagree.
    panRecordCnt->setText(QStringLiteral("RecordCount : ") + QString::number(count));
}

void TfrmZOI010::bbtAddClick()
{
    // The state changes and glEnabledCheck run before glInsert, so the screen's glInsert already
    // sees esInsert and an enabled input panel.
    Run([this] {
        BeginButton(bbtAdd);
        SetStatusMsg(QStringLiteral("[ 신규 ] 상태"));
        EditState = esInsert;
        glEnabledCheck();
        glInsert();
    });
}

void TfrmZOI010::bbtEditClick()
{
    Run([this] {
        BeginButton(bbtEdit);
        // The status text is saved so a refused edit can restore it.
        const QString before = StatusMsg();
        SetStatusMsg(QStringLiteral("[ 수정 ] 상태"));
        EditState = esEdit;
        glEnabledCheck();
        try {
            glEdit();
        } catch (...) {
            // A refused edit (the screen back in browse) leaves no edit
            // state on the status bar either.
            if (EditState == esBrowse)
                SetStatusMsg(before);
            throw;
        }
    });
}

void TfrmZOI010::bbtDeleteClick()
{
    Run([this] {
        BeginButton(bbtDelete);
        // The success text and the refresh run only when glDelete returns; a refusal or a No
        // answer skips both.
        glDelete();
        SetStatusMsg(QStringLiteral("삭제가 완료 되었습니다"));
        glEnabledCheck();
    });
}

void TfrmZOI010::DoSearch()
{
    BeginButton(bbtSearch);
    glSelect();
    glEnabledCheck();
}

void TfrmZOI010::DoSave()
{
    BeginButton(bbtSave);
    // The state is taken before glSave because EditState is reset afterwards, and the message
    // depends on it.
    const int was = EditState;
    // Saving leaves the field being typed into like any other route: no
    // code goes into the record unchecked.
    CheckTypedCodes();
    // A refusal ends the save here, the screen still editing.
    glSave();
    // Reached only when glSave returned without a refusal.
    EditState = esBrowse;
    SetStatusMsg(was == esEdit ? QStringLiteral("수정이 정상적으로 완료되었습니다.")
                               : QStringLiteral("신규 입력이 정상적으로 완료되었습니다."));
    glEnabledCheck();
}

void TfrmZOI010::DoCancel()
{
    BeginButton(bbtCancel);
    SetStatusMsg(QStringLiteral("작업이 취소 되었습니다."));
    // glCancel still sees the editing state; browse is set only after it returns.
    glCancel();
    EditState = esBrowse;
    glEnabledCheck();
}

// ---- The conventions of the entry screens, each made one call ----

namespace {

// Gives a line edit's text, a combo box's current text or a plain-text edit's text; any other
// widget yields its "text" property, and null yields an empty string.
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
    // The value is in the field while glSelect runs and is removed straight after, so the field is
    // empty for the user.
    field->setText(QStringLiteral("!@#$%"));
    RunAction([this] { glSelect(); });
    field->clear();
    glEnabledCheck();
}

void TfrmZOI010::Require(QWidget* field, const QString& message)
{
    // A field still showing the date mask reduces to nothing and is refused. A value made only of
    // '_' or '-' characters is refused as well.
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
    // The focus is moved only to an enabled field; with a null or disabled field the message is
    // shown and the action still ends.
    if (field && field->isEnabled()) {
        // The box has just closed: the screen's window takes the keyboard
        // back before the field does. (Should the window system give it
        // back only later, the focus events then leave the field that had
        // the focus and enter this one all the same.)
        if (!window()->isActiveWindow())
            window()->activateWindow();
        field->setFocus(Qt::OtherFocusReason);
    }
    // Abort comes after the focus change so the field keeps the focus once the action has ended.
    Abort();
}

void TfrmZOI010::BindCodeField(QLineEdit* code, TPopupBtn* button, QLineEdit* name)
{
    // The binding and the leave behaviour live in lookupfields; these methods only pass on the
    // screen's editing state.
    lookupfields::bindCode(code, button, name);
}

void TfrmZOI010::BindNameField(QLineEdit* name, TPopupBtn* button, QLineEdit* code)
{
    lookupfields::bindName(name, button, code);
}

void TfrmZOI010::LeaveCodeField(QLineEdit* edit)
{
    lookupfields::leave(edit, Editing());
}

void TfrmZOI010::LeaveDateField(QWidget* field)
{
    auto* date = qobject_cast<TDateEdit*>(field);
    // Nothing happens for non-date controls, read-only fields, fields with no digits typed, or
    // valid dates.
    if (!date || date->isReadOnly() || date->Digits().isEmpty() || date->isValidDate())
        return;
    // Completeness is read before clear(), which would otherwise empty the digits it depends on.
    const bool complete = date->isComplete();
    date->clear();
    // An incomplete date is cleared without any message; a complete but invalid one also gets the
    // message and the focus back.
    if (complete) {
        ShowInfoMsg(date->MonthMode() ? QStringLiteral("년월을 정확히 입력하여 주십시오.")
                                      : QStringLiteral("일자를 정확히 입력하여 주십시오."));
        date->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmZOI010::CheckTypedCodes()
{
    for (QWidget* w : entrycontrols::tabStops(this)) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        // Fields are visited in tab order. The check is repeated after LeaveCodeField because a
        // lookup that confirmed the code clears the modified flag.
        if (!edit || !lookupfields::typedUnchecked(edit, Editing()))
            continue;
        LeaveCodeField(edit);
        if (lookupfields::typedUnchecked(edit, Editing())) {
            // The lookup was cancelled: the typed text is no known code.
            edit->setFocus(Qt::OtherFocusReason);
            // The first field left unconfirmed ends the save, and later fields are not checked.
            Abort();
        }
    }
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
        // The commit runs only after exec succeeds. A DbError from the statement or from the
        // commit leaves the guard to roll back as it unwinds.
        db::TransactionGuard tx(Db());
        db::Query(Db(), sql).bindAll(params).exec();
        tx.commit();
    } catch (const db::DbError&) {
        // The guard has rolled back by now.
        ShowErrorMsg(FailureText(std::current_exception()));
        // Abort inside the catch ensures the list below is never touched after a failure.
        Abort();
    }
    // The list is optional. Its current record is dropped and RecordCount is re-read from it, so
    // label and count follow the data.
    if (list) {
        list->Delete();
        SetRecordCount(list->RecordCount());
    }
}

void TfrmZOI010::BindList(QAbstractItemView* list)
{
    m_list = list;
    connect(list, &QAbstractItemView::doubleClicked, this, [this] { bbtEditClick(); });
    // A list with no selection model at this point gets no refresh on row changes, only through
    // the navigation buttons.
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
    // With no current row (-1) the list counts as being at row 0, so Next goes to row 1.
    const int current = qMax(0, m_list->currentIndex().row());
    // Clamped at both ends: with 5 rows, Next from row 4 stays at min(4, 5) = 4, and Prior from
    // row 0 stays at 0.
    const int target = where == 0 ? 0 : where == 1 ? qMax(0, current - 1) : where == 2 ? qMin(rows - 1, current + 1) : rows - 1;
    // The current column is kept, or column 0 when there is none.
    const int column = qMax(0, m_list->currentIndex().column());
    m_list->setCurrentIndex(m_list->model()->index(target, column));
    UpdateNavigation();
}

void TfrmZOI010::UpdateNavigation()
{
    // Navigation buttons have no separate state; a full glEnabledCheck recomputes them.
    glEnabledCheck();
}

QPushButton* TfrmZOI010::AddRecordBarButton(const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, panRecordCount);
    button->setObjectName(name);
    button->setFixedSize(80, 25);
    button->setAutoDefault(false);
    // NoFocus keeps the button out of the tab order and the keyboard on the screen's fields.
    button->setFocusPolicy(Qt::NoFocus);
    // Each new button goes in at the running count, right of the earlier ones and before the
    // stretch: the first at 0, the second at 1.
    static_cast<QHBoxLayout*>(panRecordCount->layout())->insertWidget(m_recordBarButtons++, button);
    return button;
}
