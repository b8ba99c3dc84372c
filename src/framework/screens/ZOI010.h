#pragma once

#include "framework/support/EntryControls.h"
#include "framework/screens/ZZI010.h"

#include <QHash>
#include <QPointer>
#include <QVariantHash>

class QKeyEvent;
class QLabel;
class QToolButton;
class QAbstractItemView;
class QLineEdit;
class TClientDataSet;
class TPopupBtn;
class TRealDBGrid;
class TRealGrid;
namespace db {
class Database;
}

// The base of every entry, approval, closing and report screen: one button
// bar, one set of function keys, a three-state editing model and its status
// texts, and one keyboard and colour behaviour. Screens place their search
// fields in panSearch, the list in panDisplay, the input fields in panInput,
// and override the gl* operations.
//
//   class TfrmOXI060 : public TfrmZOI010 {
//   public:
//       TfrmOXI060() : TfrmZOI010("frmOXI060") { ...build controls...; InitialSearch(edtSTRG_CODE); }
//   protected:
//       void glSelect() override { TfrmZOI010::glSelect(); ...; SetRecordCount(cds.RecordCount()); }
//       void glSave() override { TfrmZOI010::glSave(); Require(edtSTRG_CODE, "..."); ...; }
//
// A save succeeds when glSave returns; a refusal (Require, Refuse, Abort)
// leaves the screen in its editing state with what was typed. Screens of
// the usual shape do not derive from this class directly but declare
// themselves to TEntryScreen (EntryScreen.h).
//   };
class TfrmZOI010 : public TfrmZZI010 {
    Q_OBJECT

public:
    enum { esBrowse = 0, esEdit = 1, esInsert = 2 };

    explicit TfrmZOI010(const QString& formName, QWidget* parent = nullptr);

    int EditState = esBrowse;
    int RecordCount = 0;
    bool Editing() const { return EditState == esEdit || EditState == esInsert; }

    // Enables buttons and panels from EditState and RecordCount.
    void glEnabledCheck();
    // The server's date "yyyy-mm-dd".
    QString GetSystemDate();
    // The connection the screen reads and writes through.
    db::Database& Db() const;
    // Empties the direct children of a panel: edits, memos, date and
    // numeric edits, combo boxes (first item).
    void ClearPanel(QWidget* panel);
    // RecordCount and the "RecordCount : n" label together.
    void SetRecordCount(int count);
    // Refuses the action: the information box, the focus on the field (if
    // any), a silent abort.  if (items > 0) Refuse("품목이 있어 삭제할 수 없습니다.");
    // Parts of a screen (its line editor) refuse on its behalf.
    [[noreturn]] void Refuse(const QString& message, QWidget* field = nullptr);

    // Writes what a grid shows into an .xls worksheet chosen by the user
    // (caption and title in row 0, column titles in row 2, data from row
    // 3) and offers to open it. The screen's caption is its windowTitle().
    //   void bbtExcelClick() { Run([this] { BeginButton(bbtExcel); ExportGrid(rdgOX010MS, "품목 리스트"); }); }
    bool ExportGrid(TRealDBGrid* grid, const QString& title);
    bool ExportGrid(TRealGrid* grid, const QString& title);

    QFrame* panMaster;
    QFrame* panDisplay;
    QFrame* panRecordCount;
    QLabel* panRecordCnt;
    QFrame* panInput;

    QToolButton* sbtFirst;
    QToolButton* sbtPrior;
    QToolButton* sbtNext;
    QToolButton* sbtLast;
    QPushButton* bbtExcel;
    QPushButton* bbtPrint;
    QPushButton* bbtPreview;
    QPushButton* bbtAdd;
    QPushButton* bbtEdit;
    QPushButton* bbtDelete;

public slots:
    void bbtAddClick();
    void bbtEditClick();
    void bbtDeleteClick();

protected:
    // Screen operations; all empty here. Overrides call the base first.
    virtual void glInsert() {}
    virtual void glEdit() {}
    virtual void glSave() {}
    virtual void glCancel() {}
    virtual void glDelete() {}
    virtual void glSelect() {}

    // Focus colours and keys of the hooked controls. The key handlers answer
    // true when they used the key.
    virtual void glOnEnterEvent(QWidget* sender);
    virtual void glOnExitEvent(QWidget* sender);
    virtual bool glOnKeyDown(QWidget* sender, QKeyEvent* event);
    virtual bool glOnKeyPress(QWidget* sender, QKeyEvent* event);

    void DoSearch() override;
    void DoSave() override;
    void DoCancel() override;

    // Moves the focus to the next (or previous) tab stop of this screen.
    void FocusNext(QWidget* from, bool forward = true);

    // ---- Conventions, one call each (ScreenKit.cpp) ----

    // Shows the list's columns without rows at creation:
    //   InitialSearch(edtITEM_CODE);   // "!@#$%" is searched, then cleared
    void InitialSearch(QLineEdit* field);

    // Stops the save at an empty required field, with the message and the
    // focus on the field:  Require(edtITEM_CODE, "품목코드는 반드시 입력하세요");
    void Require(QWidget* field, const QString& message);
    // The same for any condition:  RequireThat(qty > 0, edtQTY, "수량을 입력하세요");
    void RequireThat(bool ok, QWidget* field, const QString& message);

    // Asks "선택된 자료를 삭제하시겠습니까?"; No ends the delete silently.
    void ConfirmDelete();
    // The same question, answered: true for Yes.
    //   if (!AskDelete()) { DrawTree(); Abort(); }
    bool AskDelete();
    // The delete of glDelete, after its confirmation: runs the statement in
    // a transaction on dbsDB, then (given the list) drops the list's current
    // record and sets RecordCount. A database error rolls the transaction
    // back, shows the error box and ends the delete silently, the list as
    // it was.
    //   ConfirmDelete();
    //   DeleteRows("DELETE FROM OX010MS WHERE ITEM_CODE = :ITEM_CODE", {{"ITEM_CODE", code}}, cdsOX010MS);
    void DeleteRows(const QString& sql, const QVariantHash& params, TClientDataSet* list = nullptr);

    // The list: Enter starts Edit, Delete starts Delete, a double-click
    // starts Edit, and the navigation buttons move its current row.
    //   BindList(rdgOX060MS);
    void BindList(QAbstractItemView* list);
    // Refreshes the navigation buttons from the list's current row.
    void UpdateNavigation();

    // A code field with its lookup button (and name field): F1 in the field
    // opens the lookup; leaving it while editing clears code and name when
    // empty and otherwise validates the code through the lookup.
    //   pbtnSTRG_CODE->setLookup(reference::warehouse(), edtSTRG_CODE);
    //   pbtnSTRG_CODE->fillOnPick(edtSTRG_CODE, edtSTRG_NAME);
    //   BindCodeField(edtSTRG_CODE, pbtnSTRG_CODE, edtSTRG_NAME);
    void BindCodeField(QLineEdit* code, TPopupBtn* button, QLineEdit* name = nullptr);
    // A name field that finds its code (shown read-only beside it) through
    // the lookup linked to the name: F1 opens the lookup; while editing,
    // entering the name empties the code, leaving it empty clears both, and
    // leaving it with a name but no code runs the lookup by the name.
    //   pbtnDEPT_CODE->setLookup(reference::department(...), dbeDEPT_CODE_NM);
    //   pbtnDEPT_CODE->fillOnPick(dbeDEPT_CODE, dbeDEPT_CODE_NM);
    //   BindNameField(dbeDEPT_CODE_NM, pbtnDEPT_CODE, dbeDEPT_CODE);
    void BindNameField(QLineEdit* name, TPopupBtn* button, QLineEdit* code);
    // What leaving a bound code or name field does while editing: an empty
    // field clears code and name, a filled one runs the lookup (a name
    // field only while it has no code). Any other field: nothing.
    void LeaveCodeField(QLineEdit* field);
    // Leaving a date (or month) field: a complete date that is no real date
    // is refused with "일자를 정확히 입력하여 주십시오." ("년월을 ..." for a
    // month), cleared and keeps the focus; an incomplete one is cleared.
    // Any other control: nothing.
    //   void glOnExitEvent(QWidget* sender) override { TfrmZOI010::glOnExitEvent(sender); LeaveDateField(sender); }
    void LeaveDateField(QWidget* field);
    // Before the save uses them: every bound code or name field typed into
    // and not yet confirmed by its lookup is left as above, in the screen's
    // order; one whose lookup picked nothing (cancelled) stops the save
    // silently with the focus in it. Save runs it before glSave.
    void CheckTypedCodes();

    // A tool button at the left of the record-count bar, after the ones
    // added before it (outside the tab order, like the bar itself):
    //   btnRedraw = AddRecordBarButton("btnRedraw", "다시그리기");
    QPushButton* AddRecordBarButton(const QString& name, const QString& text);

private:
    void keepFocusInside();
    void navigate(int where);
    QPointer<QAbstractItemView> m_list;
    int m_recordBarButtons = 0;
    entrycontrols::KeyFilter* m_keys = nullptr;
};
