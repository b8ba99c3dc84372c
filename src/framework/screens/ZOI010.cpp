#include "framework/screens/ZOI010.h"

#include "framework/support/EntryControls.h"
#include "framework/support/Errors.h"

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
    resize(1009, height());
    setFocusPolicy(Qt::ClickFocus);
    setFont(FormFont(QStringLiteral("굴림체")));
    // The entry screens do not show the role.
    stbMessage->panel(3)->clear();
    stbMessage->layoutPanels();

    auto* root = static_cast<QVBoxLayout*>(layout());
    panMaster = new QFrame(this);
    panMaster->setObjectName(QStringLiteral("panMaster"));
    panMaster->setFixedHeight(45);
    panMaster->setFrameShape(QFrame::StyledPanel);
    panMaster->setFrameShadow(QFrame::Sunken);
    root->insertWidget(root->indexOf(panSearch) + 1, panMaster);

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
    bbtExcel->hide();
    bbtPrint->hide();
    bbtPreview->hide();

    connect(bbtAdd, &QPushButton::clicked, this, &TfrmZOI010::bbtAddClick);
    connect(bbtEdit, &QPushButton::clicked, this, &TfrmZOI010::bbtEditClick);
    connect(bbtDelete, &QPushButton::clicked, this, &TfrmZOI010::bbtDeleteClick);
    AddHotkey(QStringLiteral("N1"), QStringLiteral("신규"), Qt::Key_F4, [this] { bbtAddClick(); });
    AddHotkey(QStringLiteral("N2"), QStringLiteral("수정"), Qt::Key_F5, [this] { bbtEditClick(); });
    AddHotkey(QStringLiteral("N3"), QStringLiteral("삭제"), Qt::Key_F9, [this] { bbtDeleteClick(); });

    // Every control, including those the screen creates later, takes part
    // in the focus colours and keys.
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(true);
    hookTree(this);

    EditState = esBrowse;
    RecordCount = 0;
    glEnabledCheck();
}

void TfrmZOI010::hookTree(QWidget* root)
{
    hook(root);
    for (QWidget* w : root->findChildren<QWidget*>())
        hook(w);
}

void TfrmZOI010::hook(QWidget* w)
{
    w->removeEventFilter(this);
    w->installEventFilter(this);
}

bool TfrmZOI010::OwnWidget(QObject* o) const
{
    // Dialogs the screen owns (save, lookup and plain dialogs, message
    // boxes) are windows of their own and keep their own keys and colours.
    return o->isWidgetType() && static_cast<QWidget*>(o)->window() == window();
}

bool TfrmZOI010::eventFilter(QObject* watched, QEvent* event)
{
    if (!OwnWidget(watched))
        return TfrmZZI010::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            child->installEventFilter(this);
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        m_focus.focusEvent(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event),
                           [this](QWidget* w, bool entering) {
                               RunAction([&] { entering ? glOnEnterEvent(w) : glOnExitEvent(w); });
                           });
        break;
    case QEvent::KeyPress: {
        auto* w = static_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        bool used = false;
        if (entrycontrols::isGrid(w))
            RunAction([&] { used = glOnKeyDown(w, key); });
        else if (entrycontrols::isEntryControl(w))
            RunAction([&] { used = glOnKeyDown(w, key) || glOnKeyPress(w, key); });
        if (used)
            return true;
        break;
    }
    default:
        break;
    }
    return TfrmZZI010::eventFilter(watched, event);
}

void TfrmZOI010::glOnEnterEvent(QWidget* sender)
{
    entrycontrols::paintFocus(this, sender, true);
    // A name typed anew stands for no code until the lookup finds one.
    const CodeField field = codeFieldOf(sender);
    if (field.code && Editing())
        field.code->clear();
}

void TfrmZOI010::glOnExitEvent(QWidget* sender)
{
    entrycontrols::paintFocus(this, sender, false);
    if (auto* edit = qobject_cast<QLineEdit*>(sender))
        LeaveCodeField(edit);
}

bool TfrmZOI010::glOnKeyDown(QWidget* sender, QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        const CodeField field = codeFieldOf(sender);
        if (field.button && field.button->isEnabled()) {
            field.button->Popup();
            return true;
        }
    }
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
        atStart = row <= 0;
        atEnd = row >= m_list->model()->rowCount() - 1;
    }
    sbtFirst->setEnabled(!editing && any && !atStart);
    sbtPrior->setEnabled(!editing && any && !atStart);
    sbtNext->setEnabled(!editing && any && !atEnd);
    sbtLast->setEnabled(!editing && any && !atEnd);
    bbtPrint->setEnabled(any);
    bbtPreview->setEnabled(any);
    keepFocusInside();
}

void TfrmZOI010::keepFocusInside()
{
    // Disabling the focused panel must not leave the screen without the
    // keyboard: its function keys work only while the focus is inside.
    if (!isVisible())
        return;
    QWidget* f = QApplication::focusWidget();
    if (f && (f == this || isAncestorOf(f)) && f->isEnabled())
        return;
    if (f && !isAncestorOf(f) && f != this && f->window() != window())
        return; // another window has the keyboard
    if (m_list && m_list->isEnabled() && m_list->isVisible())
        m_list->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

QString TfrmZOI010::GetSystemDate()
{
    return db::dbsDB().serverToday();
}

void TfrmZOI010::ClearPanel(QWidget* panel)
{
    if (!qobject_cast<QFrame*>(panel))
        return;
    for (QObject* o : panel->children()) {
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
    panRecordCnt->setText(QStringLiteral("RecordCount : ") + QString::number(count));
}

void TfrmZOI010::bbtAddClick()
{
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
        SetStatusMsg(QStringLiteral("[ 수정 ] 상태"));
        EditState = esEdit;
        glEnabledCheck();
        glEdit();
    });
}

void TfrmZOI010::bbtDeleteClick()
{
    Run([this] {
        BeginButton(bbtDelete);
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
    const int was = EditState;
    SaveOK = false;
    // Saving leaves the field being typed into like any other route: no
    // code goes into the record unchecked.
    CheckTypedCodes();
    glSave();
    if (SaveOK) {
        EditState = esBrowse;
        SetStatusMsg(was == esEdit ? QStringLiteral("수정이 정상적으로 완료되었습니다.")
                                   : QStringLiteral("신규 입력이 정상적으로 완료되었습니다."));
        glEnabledCheck();
    }
}

void TfrmZOI010::DoCancel()
{
    BeginButton(bbtCancel);
    SetStatusMsg(QStringLiteral("작업이 취소 되었습니다."));
    glCancel();
    EditState = esBrowse;
    glEnabledCheck();
}
