#pragma once

#include "framework/screens/ZOI010.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TClientDataSet;
class TDataMapper;
class TPopupBtn;
class TRealDBGrid;

// OXI060 창고코드 등록: the warehouse master OX060MS. The warehouses form a
// tree by their parent code; the tree at the left lists a node and every
// warehouse below it when a node is chosen, and a new warehouse is placed
// under the chosen node.
class TfrmOXI060 : public TfrmZOI010 {
    Q_OBJECT

public:
    explicit TfrmOXI060(QWidget* parent = nullptr);

    // Search fields.
    QLineEdit* edtStrg_code;
    QLineEdit* edtStrg_name;

    // The tree and its buttons.
    QTreeWidget* trvGubun;
    QPushButton* btnCloseAll;
    QPushButton* btnOpenAll;
    QPushButton* btnRedraw;

    // The list.
    TClientDataSet* cdsOX060MS;
    TRealDBGrid* rdgOX060MS;

    // Input fields of the current warehouse.
    QLineEdit* dbeSTRG_CODE;
    QLineEdit* dbeSTRG_NAME;
    QLineEdit* dbeDEPT_CODE_NM;
    TPopupBtn* pbtnDEPT_CODE;
    QLineEdit* dbeDEPT_CODE;
    QLineEdit* dbePARENT_CODE;
    QLineEdit* dbeBUSI_GUBUN;
    TPopupBtn* pbtnBusi_gubun;
    QLineEdit* dbeBUSI_GUBUN_NM;
    QLineEdit* dbeUPJANG_CODE_NM;
    TPopupBtn* pbtnUPJANG_CODE;
    QLineEdit* dbeUPJANG_CODE;
    QCheckBox* chkUSE_YN;

    // Builds the tree again from OX060MS_VIEW; the chosen warehouse stays
    // chosen when it still exists.
    void DrawTree();
    // The code of the warehouse chosen in the tree, empty without one.
    QString SelectedTreeCode() const;

protected:
    void glSelect() override;
    void glInsert() override;
    void glEdit() override;
    void glSave() override;
    void glCancel() override;
    void glDelete() override;

private:
    void buildSearch();
    void buildDisplay();
    void buildInput();
    void trvGubunChange(QTreeWidgetItem* node);
    // Runs the list's statement again (search or tree node), staying on the
    // current warehouse.
    void reopenList();
    void openList(const QString& where, const QVariantHash& params);
    void setKeyFieldEditable(bool editable);
    void checkParent(const QString& code, const QString& parent);
    void checkDeletable(const QString& code);

    TDataMapper* m_map;
    QString m_oldStrgCode;
    // What the list shows: the search (empty) or a tree node and its subtree.
    QString m_listNode;
};
